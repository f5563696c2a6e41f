#pragma once
// A memory context that puts back what its first select took out before it is deleted.
// It owns the context, never the objects selected into it.

#include "platform/platform.h"

class MemoryDC {
public:
    MemoryDC(HDC referenceDC, HGDIOBJ object);
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    virtual ~MemoryDC();

    HGDIOBJ select(HGDIOBJ object);
    HDC handle() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ firstReplaced_ = nullptr;
};
