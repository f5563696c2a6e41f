// The bitmap font: glyph cells built once, text measured and drawn by cells, and the alignments the
// screens rely on.

#include "toolkit/ColorBitmapFont.h"
#include "toolkit/GdiObject.h"
#include "toolkit/OffscreenBuffer.h"

#include "gdi/DeviceContext.h"
#include "gdi/GdiObjects.h"
#include "gdi/ImageList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kInk = RGB(255, 255, 255);
// The font's own cell background, chosen to differ from kPaper so the tests can tell pixels the
// font painted from pixels it left untouched.
constexpr COLORREF kFontBackground = RGB(0, 0, 128);
constexpr COLORREF kPaper = RGB(0, 160, 0); // what the target holds before the text
constexpr int kFontHeight = 14;
constexpr int kSheetWidth = 200;
constexpr int kSheetHeight = 40;

// A sheet of paper to draw on, compatible with the screen.
class Sheet {
public:
    // Takes the screen context, builds an offscreen buffer compatible with it, then floods the
    // whole buffer with kPaper, so any pixel that later differs from kPaper was written by the
    // code under test.
    Sheet(int width = kSheetWidth, int height = kSheetHeight)
        : screen_(GetDC(nullptr)), buffer_(screen_, width, height) {
        const RECT all{0, 0, width, height};
        GdiObject brush(CreateSolidBrush(kPaper));
        FillRect(dc(), &all, static_cast<HBRUSH>(brush.handle()));
    }
    ~Sheet() { ReleaseDC(nullptr, screen_); }

    HDC dc() const { return buffer_.handle(); }
    // Reads row by row with y outer, so pixel (x, y) lands at index y * width + x; two sheets of
    // equal size compare pixel for pixel with ==. A default 200 by 40 sheet gives 8000 entries.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> all;
        for (int y = 0; y < buffer_.height(); ++y)
            for (int x = 0; x < buffer_.width(); ++x)
                all.push_back(GetPixel(dc(), x, y));
        return all;
    }
    // Any pixel that is not kPaper makes the sheet non-blank, including pixels in kFontBackground,
    // so a cell drawn with no ink still counts as drawn.
    bool isBlank() const {
        for (COLORREF pixel : pixels())
            if (pixel != kPaper)
                return false;
        return true;
    }

private:
    // Must stay declared before buffer_: members are initialised in declaration order, and buffer_
    // is built from screen_ in the constructor's initialiser list.
    HDC screen_;
    OffscreenBuffer buffer_;
};

class BitmapFontTest : public ::testing::Test {
protected:
    // ASSERT inside SetUp ends the test before its body runs if the font cannot be built, so every
    // fixture test starts with a built font.
    void SetUp() override {
        ASSERT_TRUE(font.build(u"Tahoma", kFontHeight, kInk, kFontBackground, FW_BOLD, 0, 0, 0));
    }

    // A null context with the final flag true measures only;
    // MeasuringAnswersTheDrawingAdvanceAndDrawsNothing checks that this matches the width returned
    // when drawing.
    int32_t advance(const char16_t* text) { return font.drawText(text, nullptr, 0, 0, true); }

    ColorBitmapFont font;
};

// Every glyph is one image in a single list. Widths differ per glyph ('W' is wider than 'i'), but
// the height is shared: 'W' is as tall as the largest cell.
TEST_F(BitmapFontTest, BuildsEveryAsciiGlyphIntoOneImageListOfEqualCells) {
    ASSERT_NE(font.imageList(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(font.imageList()), BitmapFont::kGlyphCount);
    SIZE largest{};
    font.maxGlyphSize(&largest);
    EXPECT_GT(largest.cx, 0);
    EXPECT_GT(largest.cy, 0);
    SIZE w{};
    font.glyphSize(u'W', &w);
    SIZE i{};
    font.glyphSize(u'i', &i);
    EXPECT_GT(w.cx, i.cx);
    EXPECT_EQ(w.cy, largest.cy);
}

// Empty text yields zero in both measuring and drawing mode, and leaves the target untouched.
TEST_F(BitmapFontTest, EmptyTextMeasuresZeroAndDrawsNothing) {
    Sheet sheet;
    EXPECT_EQ(font.drawText(u"", sheet.dc(), 5, 5, false), 0);
    EXPECT_EQ(font.drawText(u"", sheet.dc(), 5, 5, true), 0);
    EXPECT_TRUE(sheet.isBlank());
}

// Each text gets a fresh sheet. Measuring, even with a real context, paints nothing. The result is
// the plain sum of glyph widths, so "iiiWWW" measures 3 × width('i') + 3 × width('W'), and the
// spaces in "  spaced  " count like any other glyph. Drawing the same text then returns the same
// width and marks the sheet.
TEST_F(BitmapFontTest, MeasuringAnswersTheDrawingAdvanceAndDrawsNothing) {
    for (const char16_t* text : {u"A", u"Hello", u"Score 12340", u"  spaced  ", u"iiiWWW"}) {
        Sheet sheet;
        const int32_t measured = font.drawText(text, sheet.dc(), 3, 4, true);
        EXPECT_TRUE(sheet.isBlank());
        int32_t sum = 0;
        for (const char16_t* c = text; *c; ++c) {
            SIZE size{};
            font.glyphSize(*c, &size);
            sum += size.cx;
        }
        EXPECT_EQ(measured, sum);
        EXPECT_EQ(font.drawText(text, sheet.dc(), 3, 4, false), measured);
        EXPECT_FALSE(sheet.isBlank());
    }
}

TEST_F(BitmapFontTest, CharactersFrom128OnAreSkippedWithoutAGap) {
    Sheet withOthers;
    Sheet plain;
    EXPECT_EQ(font.drawText(u"A\u00e9B\u20acC\u0080", withOthers.dc(), 2, 2, false),
              font.drawText(u"ABC", plain.dc(), 2, 2, false));
    EXPECT_EQ(withOthers.pixels(), plain.pixels());

    SIZE size{1, 1};
    font.glyphSize(0x80, &size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    // Only the low 16 bits name the character.
    SIZE a{};
    SIZE highA{};
    font.glyphSize(u'A', &a);
    // 0x10000 | 'A' keeps 'A' in its low 16 bits, so it must measure exactly like 'A'.
    font.glyphSize(0x10000 | u'A', &highA);
    EXPECT_EQ(highA.cx, a.cx);
    Sheet none;
    EXPECT_EQ(font.drawGlyph(none.dc(), 0x100, 0, 0), 0);
    EXPECT_TRUE(none.isBlank());
}

// drawTextAligned always returns the text's own width w. Each case is checked pixel for pixel
// against a plain drawText at expectedX. With width w + 40, right alignment starts at x + 40 and
// centring at x + 20. With w + 41 the spare 41 halves to 20, so the odd pixel falls on the right.
// When the box is no wider than the text, or has no width, right and centre fall back to x instead
// of starting left of it. Alignment 7 is treated as left.
TEST_F(BitmapFontTest, AlignedTextStartsWhereItsAlignmentPutsIt) {
    const char16_t* text = u"Level";
    const int32_t w = advance(text);
    constexpr int x = 10;
    struct Case {
        const char* name;
        int32_t width;
        int32_t alignment;
        int32_t expectedX;
    };
    const Case cases[] = {
        {"left", w + 40, BitmapFont::AlignLeft, x},
        {"right ends at x + width", w + 40, BitmapFont::AlignRight, x + 40},
        {"centred, even spare", w + 40, BitmapFont::AlignCentre, x + 20},
        {"centred, odd spare: the extra pixel goes right", w + 41, BitmapFont::AlignCentre, x + 20},
        {"unknown alignment draws left", w + 40, 7, x},
        {"right, exactly as wide", w, BitmapFont::AlignRight, x},
        {"centred, too wide", w - 9, BitmapFont::AlignCentre, x},
        {"right, too wide", w - 1, BitmapFont::AlignRight, x},
        {"right, no width", 0, BitmapFont::AlignRight, x},
    };
    for (const Case& c : cases) {
        Sheet aligned;
        Sheet expected;
        EXPECT_EQ(font.drawTextAligned(text, aligned.dc(), x, 3, c.width, 99, c.alignment), w) << c.name;
        font.drawText(text, expected.dc(), c.expectedX, 3, false);
        EXPECT_EQ(aligned.pixels(), expected.pixels()) << c.name;
    }
}

// "i.i" uses narrow glyphs, so any gap between cells would show paper inside the band. The band
// covers exactly [x, x + w) by [y, y + cell.cy). The rows just above and below it and the column
// just left of it stay paper, and the cell's top-left pixel is the font background, not ink.
TEST_F(BitmapFontTest, DrawnTextPaintsAFullHeightBandOfTheFontBackground) {
    SIZE cell{};
    font.maxGlyphSize(&cell);
    Sheet sheet;
    constexpr int x = 4;
    constexpr int y = 6;
    const int32_t w = font.drawText(u"i.i", sheet.dc(), x, y, false);
    // Every pixel under the advance is the cell's: ink or the font's background, never the paper.
    for (int row = y; row < y + cell.cy; ++row)
        for (int col = x; col < x + w; ++col)
            ASSERT_NE(GetPixel(sheet.dc(), col, row), kPaper) << col << "," << row;
    for (int col = x; col < x + w; ++col) {
        EXPECT_EQ(GetPixel(sheet.dc(), col, y - 1), kPaper);
        EXPECT_EQ(GetPixel(sheet.dc(), col, y + cell.cy), kPaper);
    }
    EXPECT_EQ(GetPixel(sheet.dc(), x - 1, y), kPaper);
    EXPECT_EQ(GetPixel(sheet.dc(), x, y), kFontBackground);
}

// Records the live counts of image lists, GDI objects and contexts before the rebuild. Building
// again must leave all three unchanged and use a new list handle. The old list reports zero
// images, which the message takes as destroyed, and the same text draws identical pixels.
TEST_F(BitmapFontTest, RebuildingKeepsOneImageListTheSameGlyphsAndLeaksNothing) {
    Sheet first;
    font.drawText(u"Nomlet 2", first.dc(), 0, 0, false);
    const HIMAGELIST old = font.imageList();
    const size_t lists = platform::imageListTable().liveCount();
    const size_t objects = platform::gdiLiveObjectCount();
    const size_t dcs = platform::gdiLiveDcCount();

    ASSERT_TRUE(font.build(u"Tahoma", kFontHeight, kInk, kFontBackground, FW_BOLD, 0, 0, 0));
    EXPECT_EQ(platform::imageListTable().liveCount(), lists);
    EXPECT_EQ(platform::gdiLiveObjectCount(), objects);
    EXPECT_EQ(platform::gdiLiveDcCount(), dcs);
    EXPECT_NE(font.imageList(), old);
    EXPECT_EQ(ImageList_GetImageCount(old), 0) << "the old list was not destroyed";
    Sheet second;
    font.drawText(u"Nomlet 2", second.dc(), 0, 0, false);
    EXPECT_EQ(first.pixels(), second.pixels());
}

// A default-constructed font overwrites the {5, 5} with zeros and draws nothing. Building adds
// exactly one image list. reset returns true, clears imageList and removes that list, after which
// drawing again returns 0.
TEST(BitmapFont, AnEmptyOrResetFontMeasuresNothingAndDrawsNothing) {
    const size_t lists = platform::imageListTable().liveCount();
    ColorBitmapFont font;
    SIZE size{5, 5};
    font.maxGlyphSize(&size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    Sheet sheet;
    EXPECT_EQ(font.drawText(u"Hello", sheet.dc(), 0, 0, false), 0);
    EXPECT_TRUE(sheet.isBlank());

    ASSERT_TRUE(font.build(u"Arial", 12, kInk, kFontBackground, FW_NORMAL, 0, 0, 0));
    EXPECT_EQ(platform::imageListTable().liveCount(), lists + 1);
    EXPECT_TRUE(font.reset());
    EXPECT_EQ(font.imageList(), nullptr);
    EXPECT_EQ(platform::imageListTable().liveCount(), lists);
    EXPECT_EQ(font.drawText(u"Hello", sheet.dc(), 0, 0, false), 0);
    EXPECT_TRUE(sheet.isBlank());
}

// The inner scope ends the font's life; its destructor alone must return both the image-list and
// GDI object counts to their starting values.
TEST(BitmapFont, DestroyingABuiltFontFreesItsImageList) {
    const size_t lists = platform::imageListTable().liveCount();
    const size_t objects = platform::gdiLiveObjectCount();
    {
        ColorBitmapFont font;
        ASSERT_TRUE(font.build(u"Tahoma", 16, kInk, kFontBackground, FW_NORMAL, 1, 1, 0));
    }
    EXPECT_EQ(platform::imageListTable().liveCount(), lists);
    EXPECT_EQ(platform::gdiLiveObjectCount(), objects);
}

} // namespace
