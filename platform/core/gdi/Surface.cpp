/*
 * Implements the pixel store and the rectangle helpers. create validates the size before
 * allocating a buffer filled with black. native reduces a colour to what the format can hold, and
 * setPixel and fill clip to the surface and store only native values, so a monochrome surface
 * stays black and white. The rectangle helpers clamp or intersect in 64-bit arithmetic so that
 * hostile coordinates cannot overflow.
 */
#include "Surface.h"

#include <algorithm>

namespace platform {
namespace {
// Big enough for any screen or picture the program uses, small enough that a bad size cannot exhaust memory.
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;
// Each side is limited separately, and the product is limited by kMaxPixels.
constexpr int kMaxSide = 16384;
// An average channel of 128, summed over three channels.
constexpr int kBrightThreshold = 128 * 3;
} // namespace

bool Surface::sizeIsValid(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           int64_t(width) * int64_t(height) <= kMaxPixels;
}

std::unique_ptr<Surface> Surface::create(int width, int height, PixelFormat format) {
    if (!sizeIsValid(width, height))
        return nullptr;
    return std::unique_ptr<Surface>(new Surface(width, height, format));
}

Surface::Surface(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format), pixels_(size_t(width) * size_t(height), kBlack) {}

uint32_t Surface::native(uint32_t rgb) const {
    if (!monochrome())
        return rgb & kWhite;
    int sum = int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
    // For example, 0x808080 sums to 384 and becomes white, while 0x7F7F7F sums to 381 and becomes
    // black.
    return sum >= kBrightThreshold ? kWhite : kBlack;
}

void Surface::setPixel(int x, int y, uint32_t rgb) {
    if (contains(x, y))
        row(y)[x] = native(rgb);
}

void Surface::fill(const RECT& rect, uint32_t rgb) {
    RECT r = intersect(rect, bounds());
    if (isEmpty(r))
        return;
    uint32_t value = native(rgb);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(row(y) + r.left, row(y) + r.right, value);
}

RECT intersect(const RECT& a, const RECT& b) {
    // Disjoint inputs give an inverted rectangle; isEmpty treats that as empty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECT clampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // The clamp happens in 64 bits before narrowing, so out-of-range values saturate instead of
    // wrapping.
    auto clamp = [](int64_t v) { return LONG(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); };
    return {clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

RECT rectAt(int x, int y, int width, int height) {
    // The 64-bit sums keep x + width from overflowing int before clamping.
    return clampedRect(x, y, int64_t(x) + width, int64_t(y) + height);
}

RECT offset(const RECT& r, int dx, int dy) {
    return clampedRect(int64_t(r.left) + dx, int64_t(r.top) + dy, int64_t(r.right) + dx,
                       int64_t(r.bottom) + dy);
}

} // namespace platform
