// Loading bitmap resources: formats, row orders, exact colours, and refusing bad data.

#include "GdiTestSupport.h"

using gditest::GdiTest;
using gditest::Picture;

namespace {

// The level pictures' colours, which must come back exactly.
const std::vector<uint32_t> kPalette = {0x000000, 0xFFFF00, 0x0000FF, 0x00FFFF, 0xFF0000, 0x00FF00,
                                        0xFF00FF, 0x808080, 0xC0C0C0, 0x800000, 0x008000, 0x000080,
                                        0x808000, 0x800080, 0x008080, 0xFFFFFF};
// Five columns make each 1-bit row 5 bits, each 4-bit row 20 bits and each 24-bit row 15 bytes,
// none a whole multiple of 32 bits.
constexpr int kWidth = 5; // odd, so rows need padding at every depth
// With three rows, reading the rows in the wrong order swaps the first and last rows and leaves
// the middle one in place, so a row-order error shows in two of the three rows.
constexpr int kHeight = 3;

// One stored layout under test: a colour depth, and whether rows are stored top row first instead
// of bottom row first.
struct FormatCase {
    int bitsPerPixel;
    bool topDown;
};

// gtest uses this to show the case in failure output; {4, true} prints as "4 top-down".
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.bitsPerPixel << (c.topDown ? " top-down" : "");
}

// Builds a kWidth by kHeight picture for the case. At 1, 4 and 8 bits the pixels are palette
// indices. At 24 bits they are RGB values and the palette stays empty.
Picture makePicture(const FormatCase& c) {
    Picture p{kWidth, kHeight, c.bitsPerPixel, c.topDown, {}, {}};
    // The palette size is capped at the 16 colours on hand. 1 bit gives 2 colours, 4 bits gives
    // 16, 8 bits gives min(16, 256) = 16, and 24 bits gives 0.
    const size_t colours = c.bitsPerPixel == 24 ? 0 : std::min<size_t>(kPalette.size(), 1u << c.bitsPerPixel);
    p.palette.assign(kPalette.begin(), kPalette.begin() + colours);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Taking (y * 5 + x * 7) modulo the colour count gives neighbours different values, so
            // a shifted pixel or a swapped row is caught. At 4 bits, pixel (2, 1) gets (5 + 14) %
            // 16 = 3.
            const size_t index = size_t(y * kWidth + x * 7) % (colours ? colours : kPalette.size());
            // At 24 bits the palette colour is XORed with x * 0x010203 so every channel varies
            // along a row. At x = 2 the mask is 0x020406.
            p.pixels.push_back(colours ? uint32_t(index) : kPalette[index] ^ uint32_t(x * 0x010203));
        }
    return p;
}

// Reads the pixel row-major with y counted from the top whatever the stored order, so top-down and
// bottom-up cases expect the same colours.
COLORREF expectedPixel(const Picture& p, int x, int y) {
    const uint32_t v = p.pixels[size_t(y) * p.width + x];
    return platform::colorrefFromRgb(p.bitsPerPixel == 24 ? v : p.palette[v]);
}

class BitmapFormat : public gditest::GdiTest, public ::testing::WithParamInterface<FormatCase> {};

} // namespace

// Encodes the picture as a resource and registers it under a fresh id. It loads the picture by
// that id and compares every pixel read through a DC holding the bitmap against the exact source
// colour.
TEST_P(BitmapFormat, LoadsEveryPixelInItsExactColour) {
    const Picture picture = makePicture(GetParam());
    const uint32_t id = gditest::registerBitmapResource(gditest::encodeBitmapResource(picture));
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCE(id));
    ASSERT_NE(bitmap, nullptr);
    gditest::BitmapDC dc(bitmap);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(GetPixel(dc.dc(), x, y), expectedPixel(picture, x, y)) << "at " << x << "," << y;
    // Reads at x = kWidth and at y = -1 must both be refused, so the loaded bitmap is no larger
    // than the picture.
    EXPECT_EQ(GetPixel(dc.dc(), kWidth, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc.dc(), 0, -1), CLR_INVALID);
}

// All four depths, each in both row orders.
INSTANTIATE_TEST_SUITE_P(Gdi, BitmapFormat,
                         ::testing::Values(FormatCase{1, false}, FormatCase{1, true}, FormatCase{4, false},
                                           FormatCase{4, true}, FormatCase{8, false}, FormatCase{8, true},
                                           FormatCase{24, false}, FormatCase{24, true}));

// A zero id, an id expected to be unregistered, and a string name each yield no bitmap.
TEST_F(GdiTest, NoBitmapLoadsForIdZeroOrAMissingId) {
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(0)), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(65000)), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, u"NAMED"), nullptr);
}

// Registers every proper prefix of a valid 4-bit encoding, from zero bytes up to one byte short,
// each under its own id. Each one must fail to load.
TEST_F(GdiTest, ATruncatedBitmapNeverLoadsAndIsNeverReadPast) {
    const std::vector<uint8_t> whole = gditest::encodeBitmapResource(makePicture({4, false}));
    for (size_t length = 0; length < whole.size(); ++length) {
        const uint32_t id =
            gditest::registerBitmapResource(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(id)), nullptr) << "cut at " << length;
    }
}

namespace {

// A patch of bytes written over a valid 8-bit encoding, starting at byte offset `offset`.
struct Corruption {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
};

void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class CorruptBitmap : public gditest::GdiTest, public ::testing::WithParamInterface<Corruption> {};

} // namespace

// The offsets address little-endian BITMAPINFOHEADER fields at the start of the data: 0 size, 4
// width, 8 height, 12 planes, 14 bit count, 16 compression, 32 colours used. For example, {0, 2,
// 0, 0} at 32 asks for 512 colours, more than the 256 that 8 bits allow.
TEST_P(CorruptBitmap, DoesNotLoad) {
    std::vector<uint8_t> data = gditest::encodeBitmapResource(makePicture({8, false}));
    const Corruption& c = GetParam();
    std::copy(c.bytes.begin(), c.bytes.end(), data.begin() + c.offset);
    const uint32_t id = gditest::registerBitmapResource(data);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(id)), nullptr);
}

// The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Gdi, CorruptBitmap,
    ::testing::Values(
        Corruption{"HeaderSizeTooSmall", 0, {12, 0, 0, 0}},
        Corruption{"HeaderSizeBeyondData", 0, {0, 0, 1, 0}}, Corruption{"ZeroWidth", 4, {0, 0, 0, 0}},
        Corruption{"NegativeWidth", 4, {0xFF, 0xFF, 0xFF, 0xFF}}, Corruption{"ZeroHeight", 8, {0, 0, 0, 0}},
        Corruption{"HugeHeight", 8, {0xFF, 0xFF, 0xFF, 0x7F}}, Corruption{"TwoPlanes", 12, {2, 0}},
        Corruption{"SixteenBitsPerPixel", 14, {16, 0}}, Corruption{"RunLengthCompressed", 16, {1, 0, 0, 0}},
        Corruption{"MorePaletteColoursThanTheDepthAllows", 32, {0, 2, 0, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The near-white colour reads back white and the dark one black. The third pixel was never set and
// reads black.
TEST_F(GdiTest, MonochromeBitmapsHoldOnlyBlackAndWhite) {
    gditest::BitmapDC mono(3, 1, true);
    SetPixel(mono.dc(), 0, 0, RGB(250, 240, 230));
    SetPixel(mono.dc(), 1, 0, RGB(20, 30, 10));
    EXPECT_EQ(mono.pixels(), (std::vector<COLORREF>{0xFFFFFF, 0x000000, 0x000000}));
    // 0xA0 is 1010 0000, so the first three pixels are bits 1, 0 and 1: white, black, white.
    const uint8_t bits[] = {0xA0, 0x00}; // rows padded to 16 bits, 1 = white
    HBITMAP patterned = CreateBitmap(3, 1, 1, 1, bits);
    gditest::BitmapDC dc(patterned);
    EXPECT_EQ(dc.pixels(), (std::vector<COLORREF>{0xFFFFFF, 0x000000, 0xFFFFFF}));
}
