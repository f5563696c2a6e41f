#pragma once
// Holder of one bitmap, loaded from the resources or made compatible with a context; deletes it.

#include "platform/platform.h"

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    virtual ~Bitmap();

    bool loadResource(uint32_t id, HINSTANCE instance);
    bool createCompatible(HDC referenceDC, int width, int height);
    bool release();
    // Leaves width and height as they were when there is no bitmap or its size cannot be read.
    void size(int* width, int* height) const;

    HBITMAP handle() const { return handle_; }
    uint32_t resourceId() const { return resourceId_; }
    int32_t rotation() const { return quarterTurns_; }

private:
    int32_t quarterTurns_ = 0; // no picture of the game is ever turned
    HBITMAP handle_ = nullptr;
    uint32_t resourceId_ = 0;
};
