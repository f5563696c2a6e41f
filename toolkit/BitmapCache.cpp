/*
 * Keeps owned Bitmap objects in a PtrList and finds them by the low 16 bits of their resource id.
 * Load finds a bitmap or loads and appends it; Remove deletes a found one and answers null. The
 * destructor deletes whatever remains.
 */
#include "toolkit/BitmapCache.h"

BitmapCache::~BitmapCache() {
    for (int32_t i = 0; i < bitmaps_.count(); ++i)
        delete static_cast<Bitmap*>(bitmaps_.itemAt(i));
}

Bitmap* BitmapCache::get(uint32_t id, int32_t mode, HINSTANCE instance) {
    // Only the low word counts, so ids 0x10005 and 5 name the same cached picture.
    uint16_t wanted = static_cast<uint16_t>(id & 0xFFFF);
    for (int32_t i = 0; i < bitmaps_.count(); ++i) {
        auto* bitmap = static_cast<Bitmap*>(bitmaps_.itemAt(i));
        if (static_cast<uint16_t>(bitmap->resourceId() & 0xFFFF) != wanted)
            continue;
        if (mode == Remove) {
            bitmaps_.removeAt(i);
            delete bitmap;
            return nullptr;
        }
        return bitmap;
    }
    // Remove and the look-only modes never load; a missing picture answers null.
    if (mode != Load)
        return nullptr;
    auto* bitmap = new Bitmap;
    if (!bitmap->loadResource(wanted, instance)) {
        delete bitmap; // nothing cached: the next call tries the resource again
        return nullptr;
    }
    bitmaps_.append(bitmap);
    return bitmap;
}
