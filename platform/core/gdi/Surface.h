#pragma once
// A rectangle of pixels that GDI draws on: a bitmap's pixels or the emulated screen.
//
// Pixels are 0x00RRGGBB words. A monochrome surface holds only black (0) and white (0xFFFFFF), so one
// pixel loop serves both formats and a raster operation on a monochrome pixel is the same bit operation.

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class PixelFormat { Colour, Monochrome };

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// COLORREF is 0x00BBGGRR; surfaces keep 0x00RRGGBB.
constexpr uint32_t rgbFromColorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorrefFromRgb(uint32_t rgb) {
    return rgbFromColorref(rgb);
}

class Surface {
public:
    // Null for sizes that are not positive or too large to hold.
    static std::unique_ptr<Surface> create(int width, int height, PixelFormat format);
    static bool sizeIsValid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    bool monochrome() const { return format_ == PixelFormat::Monochrome; }
    RECT bounds() const { return {0, 0, width_, height_}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint32_t* row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }

    // A colour as this surface can hold it: itself, or black or white by brightness.
    uint32_t native(uint32_t rgb) const;
    void setPixel(int x, int y, uint32_t rgb);
    // Fills the part of rect that lies on the surface.
    void fill(const RECT& rect, uint32_t rgb);

private:
    Surface(int width, int height, PixelFormat format);

    int width_;
    int height_;
    PixelFormat format_;
    std::vector<uint32_t> pixels_;
};

// Rectangle helpers shared by the drawing code. Coordinates are kept within ±kCoordinateLimit, so sums
// of hostile values can never overflow.
constexpr int64_t kCoordinateLimit = int64_t(1) << 29;
RECT clampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom);
// The rectangle of width × height at (x, y).
RECT rectAt(int x, int y, int width, int height);
RECT intersect(const RECT& a, const RECT& b);
bool isEmpty(const RECT& r);
RECT offset(const RECT& r, int dx, int dy);

} // namespace platform
