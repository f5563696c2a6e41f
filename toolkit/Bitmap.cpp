/*
 * Owns at most one bitmap handle. Each load or creation first releases the previous one. Release
 * deletes the handle and clears the resource id and turn count. size reads the dimensions back
 * from the handle.
 */
#include "toolkit/Bitmap.h"

namespace {
// The size the game passes: the handheld's 32-bit BITMAP record.
constexpr int kBitmapRecordSize = 24;
} // namespace

Bitmap::~Bitmap() {
    release();
}

bool Bitmap::loadResource(uint32_t id, HINSTANCE instance) {
    // Releasing first means a failed load leaves the holder empty rather than keeping the old
    // picture.
    release();
    HBITMAP loaded = LoadBitmapW(instance, MAKEINTRESOURCE(id));
    if (!loaded)
        return false;
    handle_ = loaded;
    resourceId_ = id;
    return true;
}

bool Bitmap::createCompatible(HDC referenceDC, int width, int height) {
    release();
    handle_ = CreateCompatibleBitmap(referenceDC, width, height);
    return handle_ != nullptr;
}

bool Bitmap::release() {
    if (handle_) {
        DeleteObject(handle_);
        handle_ = nullptr;
        resourceId_ = 0;
        quarterTurns_ = 0;
    }
    return true;
}

void Bitmap::size(int* width, int* height) const {
    if (!handle_)
        return;
    BITMAP record{};
    if (!GetObjectW(handle_, kBitmapRecordSize, &record))
        return;
    *width = record.bmWidth;
    *height = record.bmHeight;
}
