#pragma once
// Helpers for the drawing tests: pictures built in memory as bitmap resources, memory DCs holding a
// bitmap, and a fixture that fails when a test leaves DCs or drawing objects behind.

#include "gdi/DeviceContext.h"
#include "gdi/GdiObjects.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gditest {

// A picture to encode as a resource: palette indexes for up to 8 bits per pixel, 0x00RRGGBB for 24.
struct Picture {
    int width;
    int height;
    int bitsPerPixel;
    bool topDown;
    std::vector<uint32_t> palette; // 0x00RRGGBB
    std::vector<uint32_t> pixels;  // row by row from the top
};

// The picture as a bitmap resource's data: info header, palette, rows.
std::vector<uint8_t> encodeBitmapResource(const Picture& picture);

// Registers data as a bitmap resource under a fresh id and answers the id.
uint32_t registerBitmapResource(std::vector<uint8_t> data);

// A memory DC with a bitmap of its own selected; both go when it does.
class BitmapDC {
public:
    BitmapDC(int width, int height, bool monochrome = false);
    explicit BitmapDC(HBITMAP bitmap); // takes ownership
    ~BitmapDC();
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    void fill(COLORREF colour);
    // Every pixel, row by row, as GetPixel answers them.
    std::vector<COLORREF> pixels() const;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    int width_;
    int height_;
};

// Fails the test when it ends with more or fewer DCs or drawing objects than it started with.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    size_t objects_ = 0;
    size_t dcs_ = 0;
};

} // namespace gditest
