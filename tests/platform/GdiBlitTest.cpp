// Block transfers: raster operations, colour/monochrome conversions, clipping, and the transparent copy
// built from masks.

#include "GdiTestSupport.h"
#include "toolkit/DrawTransparent.h"

using gditest::BitmapDC;
using gditest::GdiTest;

namespace {

constexpr COLORREF kBlackRef = 0x000000;
constexpr COLORREF kWhiteRef = 0xFFFFFF;

// One single-pixel BitBlt. The three colour fields set DC state that only matters when the blit
// crosses between monochrome and colour.
struct RopCase {
    const char* name;
    bool sourceMono;
    bool destMono;
    COLORREF sourcePixel;
    COLORREF destPixel;
    DWORD rop;
    COLORREF sourceBackground; // decides colour → monochrome
    COLORREF destText;         // decides monochrome black → colour
    COLORREF destBackground;   // decides monochrome white → colour
    COLORREF expected;
};

// Colour cases work per byte: 0x123456 & 0xABCDEF = 0x020446, | gives 0xBBFDFF, ^ gives 0xB9F9B9,
// and NOT 0x123456 gives 0xEDCBA9. Going from colour to mono, only a source pixel exactly equal to
// the source background turns white, so 0xFE00FF and even pure white turn black. Going from mono
// to colour, black takes the destination text colour and white takes the destination background
// before the operation. For example, 0x220000 | 0x000011 = 0x220011.
const RopCase kRopCases[] = {
    {"ColourCopy", false, false, 0x123456, 0xABCDEF, SRCCOPY, kWhiteRef, kBlackRef, kWhiteRef, 0x123456},
    {"ColourInvertedCopy", false, false, 0x123456, 0xABCDEF, NOTSRCCOPY, kWhiteRef, kBlackRef, kWhiteRef,
     0xEDCBA9},
    {"ColourAnd", false, false, 0x123456, 0xABCDEF, SRCAND, kWhiteRef, kBlackRef, kWhiteRef, 0x020446},
    {"ColourOr", false, false, 0x123456, 0xABCDEF, SRCPAINT, kWhiteRef, kBlackRef, kWhiteRef, 0xBBFDFF},
    {"ColourXor", false, false, 0x123456, 0xABCDEF, SRCINVERT, kWhiteRef, kBlackRef, kWhiteRef, 0xB9F9B9},
    {"Blackness", false, false, 0x123456, 0xABCDEF, BLACKNESS, kWhiteRef, kBlackRef, kWhiteRef, kBlackRef},
    {"Whiteness", false, false, 0x123456, 0xABCDEF, WHITENESS, kWhiteRef, kBlackRef, kWhiteRef, kWhiteRef},
    {"KeyColourBecomesWhiteInMono", false, true, 0xFF00FF, kBlackRef, SRCCOPY, 0xFF00FF, kBlackRef, kWhiteRef,
     kWhiteRef},
    {"OtherColourBecomesBlackInMono", false, true, 0x00FF00, kWhiteRef, SRCCOPY, 0xFF00FF, kBlackRef,
     kWhiteRef, kBlackRef},
    {"NearKeyColourBecomesBlackInMono", false, true, 0xFE00FF, kWhiteRef, SRCCOPY, 0xFF00FF, kBlackRef,
     kWhiteRef, kBlackRef},
    {"WhiteIsNotSpecialInMonoConversion", false, true, kWhiteRef, kWhiteRef, SRCCOPY, 0xFF00FF, kBlackRef,
     kWhiteRef, kBlackRef},
    {"MonoCopy", true, true, kWhiteRef, kBlackRef, SRCCOPY, kWhiteRef, kBlackRef, kWhiteRef, kWhiteRef},
    {"MonoInvertsWhite", true, true, kWhiteRef, kWhiteRef, NOTSRCCOPY, kWhiteRef, kBlackRef, kWhiteRef,
     kBlackRef},
    {"MonoInvertsBlack", true, true, kBlackRef, kBlackRef, NOTSRCCOPY, kWhiteRef, kBlackRef, kWhiteRef,
     kWhiteRef},
    {"MonoBlackTakesDestTextColour", true, false, kBlackRef, 0x777777, SRCCOPY, kWhiteRef, 0x0000FF, 0x00FF00,
     0x0000FF},
    {"MonoWhiteTakesDestBackgroundColour", true, false, kWhiteRef, 0x777777, SRCCOPY, kWhiteRef, 0x0000FF,
     0x00FF00, 0x00FF00},
    {"MonoWhiteAndKeepsDestination", true, false, kWhiteRef, 0x123456, SRCAND, kWhiteRef, kBlackRef,
     kWhiteRef, 0x123456},
    {"MonoBlackAndClearsDestination", true, false, kBlackRef, 0x123456, SRCAND, kWhiteRef, kBlackRef,
     kWhiteRef, kBlackRef},
    {"MonoToColourOrUsesConvertedColour", true, false, kBlackRef, 0x000011, SRCPAINT, kWhiteRef, 0x220000,
     kWhiteRef, 0x220011},
};

void PrintTo(const RopCase& c, std::ostream* os) {
    *os << c.name;
}

class RasterOperation : public gditest::GdiTest, public ::testing::WithParamInterface<RopCase> {};

} // namespace

// The background colour is set on the source DC and the text and background colours on the
// destination DC, matching the DC each conversion reads.
TEST_P(RasterOperation, GivesTheExpectedPixel) {
    const RopCase& c = GetParam();
    BitmapDC source(1, 1, c.sourceMono);
    BitmapDC dest(1, 1, c.destMono);
    source.fill(c.sourcePixel);
    dest.fill(c.destPixel);
    SetBkColor(source.dc(), c.sourceBackground);
    SetTextColor(dest.dc(), c.destText);
    SetBkColor(dest.dc(), c.destBackground);

    // ASSERT stops the test here, so a refused blit does not also report a misleading pixel.
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), c.expected);
    EXPECT_EQ(GetPixel(source.dc(), 0, 0), c.sourcePixel) << "the source is never changed";
}

INSTANTIATE_TEST_SUITE_P(Gdi, RasterOperation, ::testing::ValuesIn(kRopCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

namespace {

constexpr COLORREF kOld = 0x101010;
constexpr COLORREF kNew = 0x2030F0;
// The 4x4 source is smaller than the 8x8 destination, so a rectangle can overrun either bitmap
// independently.
constexpr int kDestSize = 8;
constexpr int kSourceSize = 4;

// The destination rectangle and the source origin. Width and height apply to both bitmaps.
struct ClipCase {
    const char* name;
    int x, y, width, height; // destination rectangle
    int sourceX, sourceY;
};

// Worked case, SourceStartingBeforeItsBitmap: destination (2, 2) with source origin (-2, -1) maps
// destination x to x - 4 and y to y - 3. Only destination columns 4–5 and rows 3–5 have a source
// pixel to copy.
const ClipCase kClipCases[] = {
    {"Inside", 2, 2, 4, 4, 0, 0},
    {"AcrossTopLeft", -2, -2, 4, 4, 0, 0},
    {"AcrossTopRight", 6, -2, 4, 4, 0, 0},
    {"AcrossBottomLeft", -2, 6, 4, 4, 0, 0},
    {"AcrossBottomRight", 6, 6, 4, 4, 0, 0},
    {"WhollyLeft", -10, 0, 4, 4, 0, 0},
    {"WhollyBelow", 0, 30, 4, 4, 0, 0},
    {"SourceLargerThanItsBitmap", 1, 1, 7, 6, 0, 0},
    {"SourceStartingBeforeItsBitmap", 2, 2, 4, 4, -2, -1},
    {"SourceStartingInsideItsBitmap", 0, 0, 8, 8, 3, 2},
    {"WiderThanEverything", -20, -20, 100, 100, -30, -30},
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class BlitClipping : public gditest::GdiTest, public ::testing::WithParamInterface<ClipCase> {};

} // namespace

// For every destination pixel, the test maps back to its source coordinate. It expects kNew only
// where both exist, so a blit must skip missing pixels rather than clamp or shift the rectangle.
TEST_P(BlitClipping, ChangesExactlyThePixelsWhoseSourceAndDestinationExist) {
    const ClipCase& c = GetParam();
    BitmapDC source(kSourceSize, kSourceSize);
    BitmapDC dest(kDestSize, kDestSize);
    source.fill(kNew);
    dest.fill(kOld);

    ASSERT_TRUE(BitBlt(dest.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY, SRCCOPY));
    for (int y = 0; y < kDestSize; ++y)
        for (int x = 0; x < kDestSize; ++x) {
            // Source coordinate = destination coordinate - destination origin + source origin.
            const int sx = x - c.x + c.sourceX, sy = y - c.y + c.sourceY;
            const bool inDest = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            const bool inSource = sx >= 0 && sx < kSourceSize && sy >= 0 && sy < kSourceSize;
            EXPECT_EQ(GetPixel(dest.dc(), x, y), inDest && inSource ? kNew : kOld) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Gdi, BlitClipping, ::testing::ValuesIn(kClipCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Both copies overlap within one bitmap. Shifting right left-to-right in place would copy 0 into
// every pixel, and the expected 0,0,1,2,3,4 rules that out. The later left shift leaves the last
// pixel at its old value, 4.
TEST_F(GdiTest, BlitWithinOneBitmapScrollsWithoutSmearing) {
    BitmapDC dc(6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(dc.dc(), x, 0, RGB(x, 0, 0));
    BitBlt(dc.dc(), 1, 0, 5, 1, dc.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dc.pixels(), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0),
                                                  RGB(3, 0, 0), RGB(4, 0, 0)}));
    BitBlt(dc.dc(), 0, 0, 5, 1, dc.dc(), 1, 0, SRCCOPY);
    EXPECT_EQ(dc.pixels(), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0),
                                                  RGB(4, 0, 0), RGB(4, 0, 0)}));
}

// Four rows are requested from source row 1 into destination row 3. The destination has only rows
// 3 and 4, so they receive source rows 1 and 2, which gives RGB(x, y - 2, 1).
TEST_F(GdiTest, FullWidthBlitBetweenEquallyWideBitmapsMovesTheRightRows) {
    BitmapDC source(3, 5);
    BitmapDC dest(3, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(source.dc(), x, y, RGB(x, y, 1));
    dest.fill(kOld);
    BitBlt(dest.dc(), 0, 3, 3, 4, source.dc(), 0, 1, SRCCOPY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(dest.dc(), x, y), y >= 3 ? RGB(x, y - 2, 1) : kOld) << "at " << x << "," << y;
}

// A null source is refused for SRCCOPY, which reads it. An unknown operation code and a null
// destination are refused. BLACKNESS reads no source, so a null source is accepted there.
TEST_F(GdiTest, BlitRefusesUnknownRopsAndMissingSources) {
    BitmapDC dest(2, 2);
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, dest.dc(), 0, 0, 0x00123456));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, dest.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS)) << "needs no source";
}

// The destination edge x + width overflows int in the first call. The second call ends at
// INT32_MIN + INT32_MAX = -1. Neither covers a destination pixel, yet both report success and (1,
// 1) keeps its colour.
TEST_F(GdiTest, BlitSurvivesExtremeCoordinates) {
    BitmapDC source(2, 2);
    BitmapDC dest(2, 2);
    dest.fill(kOld);
    EXPECT_TRUE(BitBlt(dest.dc(), INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MAX, source.dc(), INT32_MIN,
                       INT32_MAX, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc(), 1, 1), kOld);
}

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kPictureWidth = 6;
constexpr int kPictureHeight = 5;
constexpr int kGround = 10;

// Pixels where (x + y) % 3 == 0 are key-coloured; (1, 2), for example, is key. Otherwise column 1
// is black, column 2 is white, and the rest follow a gradient no higher than 200 per channel.
COLORREF picturePixel(int x, int y) {
    // A key-coloured ground with a shape, including black and white, which the masks must not confuse.
    if ((x + y) % 3 == 0)
        return kKey;
    if (x == 1)
        return kBlackRef;
    if (x == 2)
        return kWhiteRef;
    return RGB(x * 40, y * 50, 90);
}

// Every ground pixel differs from its neighbours, so a pixel taken from the wrong place shows. The
// green channel stays between 65 and 200.
COLORREF groundPixel(int x, int y) {
    return RGB(x * 20, 200 - y * 15, 33);
}

struct Placement {
    const char* name;
    int x, y;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

class TransparentCopy : public gditest::GdiTest, public ::testing::WithParamInterface<Placement> {};

} // namespace

// The live object and DC counts are taken before the inner scope and again after it, once both
// BitmapDCs are gone. Equal counts show drawTransparent leaves no DC or object behind.
TEST_P(TransparentCopy, KeepsTheGroundUnderTheKeyColourAndCopiesTheRest) {
    const size_t objects = platform::gdiLiveObjectCount();
    const size_t dcs = platform::gdiLiveDcCount();
    const Placement& at = GetParam();
    {
        BitmapDC picture(kPictureWidth, kPictureHeight);
        BitmapDC ground(kGround, kGround);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                SetPixel(picture.dc(), x, y, picturePixel(x, y));
        for (int y = 0; y < kGround; ++y)
            for (int x = 0; x < kGround; ++x)
                SetPixel(ground.dc(), x, y, groundPixel(x, y));
        const std::vector<COLORREF> pictureBefore = picture.pixels();

        // Draws the whole picture, from its (0, 0), with its top-left at the placement.
        drawTransparent(ground.dc(), picture.dc(), at.x, at.y, kPictureWidth, kPictureHeight, 0, 0);

        for (int y = 0; y < kGround; ++y)
            for (int x = 0; x < kGround; ++x) {
                const int px = x - at.x, py = y - at.y;
                const bool covered = px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight;
                // Black and white picture pixels must be copied like any other colour. Only exact
                // key pixels, and places the picture does not cover, keep the ground.
                const COLORREF expected =
                    covered && picturePixel(px, py) != kKey ? picturePixel(px, py) : groundPixel(x, y);
                EXPECT_EQ(GetPixel(ground.dc(), x, y), expected) << "at " << x << "," << y;
            }
        EXPECT_EQ(picture.pixels(), pictureBefore);
        // The picture's background colour must read white after the call, whatever drawTransparent
        // set while building its masks.
        EXPECT_EQ(GetBkColor(picture.dc()), kWhiteRef);
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), objects);
    EXPECT_EQ(platform::gdiLiveDcCount(), dcs);
}

// AcrossBottomRight at (7, 8) lands only a 3 by 2 corner of the 6 by 5 picture on the 10 by 10
// ground.
INSTANTIATE_TEST_SUITE_P(Gdi, TransparentCopy,
                         ::testing::Values(Placement{"Inside", 2, 3}, Placement{"AcrossTopLeft", -2, -1},
                                           Placement{"AcrossBottomRight", 7, 8}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
