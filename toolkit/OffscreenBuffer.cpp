/*
 * Builds a context and a bitmap compatible with the reference, selects the bitmap, and undoes the
 * selection before deleting both.
 */
#include "toolkit/OffscreenBuffer.h"

OffscreenBuffer::OffscreenBuffer(HDC referenceDC, int width, int height)
    : dc_(CreateCompatibleDC(referenceDC)), bitmap_(CreateCompatibleBitmap(referenceDC, width, height)),
      replaced_(SelectObject(dc_, bitmap_)), width_(width), height_(height) {}

OffscreenBuffer::~OffscreenBuffer() {
    SelectObject(dc_, replaced_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}
