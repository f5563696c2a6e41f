#pragma once
// A memory context with a bitmap of its own, selected for the buffer's whole life.

#include "platform/platform.h"

class OffscreenBuffer {
public:
    OffscreenBuffer(HDC referenceDC, int width, int height);
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;
    virtual ~OffscreenBuffer();

    HDC handle() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ replaced_;
    int width_;
    int height_;
};
