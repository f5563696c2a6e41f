/*
 * Encodes a Picture as bitmap resource bytes, registers such bytes under fresh ids with storage
 * that lasts the whole run, and supplies the memory DC and fixture the drawing tests share.
 * BitmapDC selects its bitmap when built and puts the previous object back before deleting it.
 * GdiTest reads the live object and DC counts in SetUp and compares them in TearDown, so whatever
 * a test creates must be gone by the end of its body.
 */
#include "GdiTestSupport.h"

#include "ResourceStore.h"
#include "support/TestResourceIds.h"

#include <deque>

namespace gditest {
namespace {

constexpr uint32_t kBitmapType = 2;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> encodeBitmapResource(const Picture& p) {
    std::vector<uint8_t> out;
    // Rows are padded to whole 32-bit words. 5 pixels at 4 bits take 20 bits, rounded up to 4
    // bytes; 3 pixels at 24 bits take 72 bits, rounded up to 12 bytes.
    const size_t stride = ((size_t(p.width) * p.bitsPerPixel + 31) / 32) * 4;
    // The fields follow the info header's order: size, width, height, planes, bits per pixel,
    // compression, image size, two resolutions, colours used, colours important.
    put32(out, 40);
    put32(out, uint32_t(p.width));
    // A negative height marks top-down rows.
    put32(out, uint32_t(p.topDown ? -p.height : p.height));
    put16(out, 1);
    put16(out, uint32_t(p.bitsPerPixel));
    put32(out, 0);
    put32(out, uint32_t(stride * p.height));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, uint32_t(p.palette.size()));
    put32(out, 0);
    for (uint32_t c : p.palette)
        put32(out, c);
    for (int row = 0; row < p.height; ++row) {
        // Bottom-up data begins with the picture's last row: with height 3, the rows go out as 2,
        // 1, 0.
        const int y = p.topDown ? row : p.height - 1 - row;
        std::vector<uint8_t> bytes(stride, 0);
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.pixels[size_t(y) * p.width + x];
            switch (p.bitsPerPixel) {
            case 1:
                // The leftmost pixel takes the high bit, so x = 9 lands in byte 1 at bit 6.
                bytes[x / 8] |= uint8_t(v << (7 - x % 8));
                break;
            case 4:
                bytes[x / 2] |= uint8_t(x % 2 ? v : v << 4);
                break;
            case 8:
                bytes[x] = uint8_t(v);
                break;
            case 24:
                // Stored as blue, green, red, taking the low byte of 0x00RRGGBB first.
                bytes[3 * x] = uint8_t(v);
                bytes[3 * x + 1] = uint8_t(v >> 8);
                bytes[3 * x + 2] = uint8_t(v >> 16);
                break;
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

uint32_t registerBitmapResource(std::vector<uint8_t> data) {
    // Registered resources must live for the whole run.
    static std::deque<std::vector<uint8_t>> datas;
    static std::deque<platform::ResourceEntry> entries;
    // Adding to a deque never moves the elements already in it, so pointers handed to the store
    // earlier stay valid.
    datas.push_back(std::move(data));
    const uint32_t id = testsupport::freshResourceId();
    entries.push_back({kBitmapType, nullptr, id, datas.back().data(), uint32_t(datas.back().size())});
    platform::registerResources(&entries.back(), 1);
    return id;
}

BitmapDC::BitmapDC(int width, int height, bool monochrome)
    : BitmapDC(CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr)) {}

BitmapDC::BitmapDC(HBITMAP bitmap)
    : dc_(CreateCompatibleDC(nullptr)), bitmap_(bitmap), width_(0), height_(0) {
    previous_ = SelectObject(dc_, bitmap_);
    BITMAP bm{};
    // If GetObjectW cannot describe the bitmap, both sizes stay 0, and fill and pixels then touch
    // nothing.
    if (GetObjectW(bitmap_, sizeof bm, &bm)) {
        width_ = bm.bmWidth;
        height_ = bm.bmHeight;
    }
}

// The bitmap is deselected first, so it is not selected in the DC when it is deleted.
BitmapDC::~BitmapDC() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void BitmapDC::fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

std::vector<COLORREF> BitmapDC::pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.push_back(GetPixel(dc_, x, y));
    return out;
}

void GdiTest::SetUp() {
    objects_ = platform::gdiLiveObjectCount();
    dcs_ = platform::gdiLiveDcCount();
}

void GdiTest::TearDown() {
    EXPECT_EQ(platform::gdiLiveObjectCount(), objects_) << "drawing objects left behind";
    EXPECT_EQ(platform::gdiLiveDcCount(), dcs_) << "DCs left behind";
}

} // namespace gditest
