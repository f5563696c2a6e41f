#pragma once
// The pictures of one screen by resource id, loaded on first use and freed with the screen.

#include "data/PtrList.h"
#include "toolkit/Bitmap.h"

class BitmapCache {
public:
    enum Mode : int32_t {
        Load = 0,   // find, loading on first use
        Remove = 2, // take out of the cache and delete
    };

    BitmapCache() = default;
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;
    virtual ~BitmapCache();

    // Any mode other than Load and Remove only looks.
    Bitmap* get(uint32_t id, int32_t mode, HINSTANCE instance);

private:
    PtrList bitmaps_;
};
