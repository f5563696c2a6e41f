// Fonts and text: measuring agrees with drawing, alignment, line breaking, prefixes and the glyph cache.

#include "GdiTestSupport.h"

#include "gdi/PngWriter.h"
#include "gdi/SizedFont.h"
#include "support/TestOutput.h"

#include <cstring>
#include <string>

using gditest::BitmapDC;
using gditest::GdiTest;

namespace {

// This is the ground of every TextDC; inkBounds counts any other colour as ink.
constexpr COLORREF kBlue = RGB(0, 0, 128);
constexpr COLORREF kWhiteRef = RGB(255, 255, 255);

// lf is zero-filled, so the copied face name ends at the zero after it, and every field not set
// here stays 0.
HFONT makeFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face));
    return CreateFontIndirectW(&lf);
}

// A colour DC with a font selected, white text on dark blue.
class TextDC : public BitmapDC {
public:
    // With a transparent background, only glyph pixels change the blue ground. The background
    // colour still matches the ground for tests that switch to opaque.
    TextDC(int width, int height, HFONT font) : BitmapDC(width, height), font_(font) {
        fill(kBlue);
        previousFont_ = SelectObject(dc(), font_);
        SetTextColor(dc(), kWhiteRef);
        SetBkColor(dc(), kBlue);
        SetBkMode(dc(), TRANSPARENT);
    }
    // The font is deselected before it is deleted; the base destructor then releases the bitmap
    // and the DC.
    ~TextDC() {
        SelectObject(dc(), previousFont_);
        DeleteObject(font_);
    }

    SIZE extent(const std::u16string& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc(), text.c_str(), int(text.size()), &size);
        return size;
    }

private:
    HFONT font_;
    HGDIOBJ previousFont_;
};

// The rectangle is a copy, so a DT_CALCRECT result never reaches the caller; only DrawTextW's
// answer comes back.
int draw(HDC dc, const std::u16string& text, RECT rect, UINT format) {
    return DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
}

// The smallest rectangle holding every pixel that is not the ground colour.
RECT inkBounds(const BitmapDC& dc, int width, int height, COLORREF ground) {
    // The bounds start inverted and grow to each ink pixel, with right and bottom exclusive. A
    // lone pixel at (3, 4) gives {3, 4, 4, 5}; with no ink, left stays greater than right.
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(dc.dc(), x, y) != ground)
                r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                     std::max<LONG>(r.bottom, y + 1)};
    return r;
}

std::vector<LONG> sides(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

TEST_F(GdiTest, DrawingAStringAdvancesByItsMeasuredWidth) {
    const std::u16string first = u"Nomlet ate", second = u" 1,250 dots!";
    TextDC whole(200, 30, makeFont(u"Arial", 15));
    TextDC pieces(200, 30, makeFont(u"Arial", 15));
    // The same text is drawn whole in one DC and in two pieces in the other, the second piece
    // starting at the first piece's measured width. Equal pixels therefore mean that drawing
    // advances exactly as measuring says.
    draw(whole.dc(), first + second, {3, 4, 200, 30}, DT_NOPREFIX);
    const SIZE firstSize = pieces.extent(first);
    draw(pieces.dc(), first, {3, 4, 200, 30}, DT_NOPREFIX);
    draw(pieces.dc(), second, {3 + firstSize.cx, 4, 200, 30}, DT_NOPREFIX);
    EXPECT_EQ(whole.pixels(), pieces.pixels());

    int fit = 0;
    int extents[32] = {};
    SIZE size{};
    const std::u16string text = first + second;
    // With a 1000-pixel limit all 22 characters fit. extents holds running widths, so its last
    // entry is the whole width and entry 9 is the width of the first piece.
    ASSERT_TRUE(
        GetTextExtentExPointW(whole.dc(), text.c_str(), int(text.size()), 1000, &fit, extents, &size));
    EXPECT_EQ(fit, int(text.size()));
    EXPECT_EQ(extents[text.size() - 1], size.cx);
    EXPECT_EQ(extents[first.size() - 1], firstSize.cx);
    RECT calc{0, 0, 0, 0};
    DrawTextW(whole.dc(), text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, size.cx);
    EXPECT_EQ(calc.bottom, size.cy);
}

TEST_F(GdiTest, CentredTextLandsWhereTheMeasuredBoxIsCentred) {
    const std::u16string text = u"Level 7";
    constexpr RECT kBox{10, 5, 130, 45};
    TextDC centred(140, 50, makeFont(u"Tahoma", 12, FW_BOLD));
    TextDC placed(140, 50, makeFont(u"Tahoma", 12, FW_BOLD));
    const SIZE size = centred.extent(text);
    // This is the text's top-left corner when its measured box is centred in kBox. For example, a
    // 40-pixel text starts at (10 + 130 - 40) / 2 = 50.
    const int left = (kBox.left + kBox.right - size.cx) / 2,
              top = kBox.top + (kBox.bottom - kBox.top - size.cy) / 2;

    draw(centred.dc(), text, kBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    draw(placed.dc(), text, {left, top, 140, 50}, 0);
    EXPECT_EQ(centred.pixels(), placed.pixels());

    const RECT ink = inkBounds(centred, 140, 50, kBlue);
    // The ink sits inside the measured box with space around it, so the centres only agree within
    // a few pixels.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (kBox.left + kBox.right) / 2.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (kBox.top + kBox.bottom) / 2.0, 3.0);
}

TEST_F(GdiTest, RightAlignedTextEndsAtTheRightEdge) {
    TextDC right(100, 20, makeFont(u"Arial", 14));
    TextDC placed(100, 20, makeFont(u"Arial", 14));
    const SIZE size = right.extent(u"9,990");
    draw(right.dc(), u"9,990", {0, 0, 90, 20}, DT_RIGHT);
    // Right-aligned text ends at 90, so when drawn left-aligned it must start at 90 minus its
    // width.
    draw(placed.dc(), u"9,990", {90 - size.cx, 0, 100, 20}, 0);
    EXPECT_EQ(right.pixels(), placed.pixels());
}

TEST_F(GdiTest, DrawingTextNeverRendersAGlyphTwice) {
    TextDC dc(200, 40, makeFont(u"Arial", 23)); // a size no other test uses, so nothing is cached yet
    const size_t before = platform::glyphRenderCount();
    draw(dc.dc(), u"abcabc", {0, 0, 200, 40}, 0);
    // "abcabc" holds three distinct glyphs, so three renders. The later drawing and measuring use
    // only a, b and c and must add none.
    EXPECT_EQ(platform::glyphRenderCount(), before + 3);
    draw(dc.dc(), u"cab", {5, 5, 200, 40}, DT_CENTER);
    dc.extent(u"bca");
    EXPECT_EQ(platform::glyphRenderCount(), before + 3);
}

TEST_F(GdiTest, LinesBreakAtNewlinesAndWrapAtWordsWithinTheWidth) {
    TextDC dc(120, 120, makeFont(u"MS Sans Serif", -11));
    const int line = dc.extent(u"x").cy;
    RECT r{0, 0, 100, 0};
    // A bare newline and a carriage return plus newline each end a line, giving three lines. With
    // DT_SINGLELINE the same break yields one line.
    EXPECT_EQ(DrawTextW(dc.dc(), u"one\ntwo\r\nthree", -1, &r, DT_CALCRECT), 3 * line);
    r = {0, 0, 100, 0};
    EXPECT_EQ(DrawTextW(dc.dc(), u"one\ntwo", -1, &r, DT_CALCRECT | DT_SINGLELINE), line);

    const std::u16string words = u"eat every dot and dodge the ghosts";
    // The width is one pixel more than "dodge the". At that width the sentence must wrap to more
    // than two whole lines, none of them wider than this.
    const int narrow = dc.extent(u"dodge the").cx + 1;
    r = {0, 0, narrow, 0};
    const int height = DrawTextW(dc.dc(), words.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(height, 2 * line);
    EXPECT_EQ(height % line, 0);
    EXPECT_LE(r.right, narrow);
    draw(dc.dc(), words, {0, 0, narrow, 120}, DT_WORDBREAK);
    EXPECT_LE(inkBounds(dc, 120, 120, kBlue).right, narrow + 1);

    // Ten pixels is narrower than the word, so the word must be split across lines.
    r = {0, 0, 10, 0};
    EXPECT_GE(DrawTextW(dc.dc(), u"unbreakable", -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * line)
        << "a word wider than the line is broken, not lost";
}

TEST_F(GdiTest, AnAmpersandUnderlinesTheNextCharacterAndTwoMakeOne) {
    TextDC prefixed(80, 20, makeFont(u"Tahoma", 13));
    TextDC plain(80, 20, makeFont(u"Tahoma", 13));
    draw(prefixed.dc(), u"&Game", {2, 2, 80, 20}, 0);
    draw(plain.dc(), u"Game", {2, 2, 80, 20}, DT_NOPREFIX);
    const auto a = prefixed.pixels(), b = plain.pixels();
    ASSERT_NE(a, b);
    const int gWidth = plain.extent(u"G").cx;
    // Pixels run row by row in an 80-wide DC, so i % 80 is the column; index 161 is column 1 of
    // row 2. The G starts at column 2.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            EXPECT_EQ(a[i], kWhiteRef) << "only the underline differs";
            EXPECT_LT(int(i % 80), 2 + gWidth) << "under the G only";
        }

    TextDC doubled(80, 20, makeFont(u"Tahoma", 13));
    TextDC single(80, 20, makeFont(u"Tahoma", 13));
    // A doubled ampersand is drawn as a single one, matching the unprefixed "A&B".
    draw(doubled.dc(), u"A&&B", {2, 2, 80, 20}, 0);
    draw(single.dc(), u"A&B", {2, 2, 80, 20}, DT_NOPREFIX);
    EXPECT_EQ(doubled.pixels(), single.pixels());
}

TEST_F(GdiTest, ControlCharactersMeasureZeroWideAndFontHigh) {
    TextDC dc(20, 20, makeFont(u"Tahoma", 12, FW_BOLD));
    // Each control character is measured alone. With no fit count or extents asked for, only the
    // size is filled; 12 is the height the font was made with.
    for (char16_t c = 0; c < 0x20; ++c) {
        SIZE size{-1, -1};
        ASSERT_TRUE(GetTextExtentExPointW(dc.dc(), &c, 1, 0, nullptr, nullptr, &size));
        EXPECT_EQ(size.cx, 0) << int(c);
        EXPECT_EQ(size.cy, 12) << int(c);
    }
    SIZE size{};
    // A printing character must measure wider, so the zero widths above cannot come from a
    // measurer that answers 0 for everything.
    GetTextExtentExPointW(dc.dc(), u"W", 1, 0, nullptr, nullptr, &size);
    EXPECT_GT(size.cx, 5);
}

TEST_F(GdiTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    TextDC dc(40, 20, makeFont(u"Arial", 14));
    SetBkMode(dc.dc(), OPAQUE);
    SetBkColor(dc.dc(), RGB(0, 200, 0));
    // Spaces draw no glyph, so every changed pixel belongs to the green background cell. That cell
    // must sit at (5, 3) with exactly the measured size.
    const SIZE size = dc.extent(u"  ");
    draw(dc.dc(), u"  ", {5, 3, 40, 20}, 0);
    EXPECT_EQ(sides(inkBounds(dc, 40, 20, kBlue)), sides({5, 3, 5 + size.cx, 3 + size.cy}));
}

TEST_F(GdiTest, ARectangleWithSwappedSidesIsTakenWithThemInOrder) {
    TextDC swapped(40, 60, makeFont(u"Arial", 14));
    TextDC ordered(40, 60, makeFont(u"Arial", 14));
    // Top 50 and bottom 14 are swapped; the drawing must match the same rectangle with its sides
    // in order.
    draw(swapped.dc(), u"59", {0, 50, 30, 14}, DT_CENTER | DT_VCENTER);
    draw(ordered.dc(), u"59", {0, 14, 30, 50}, DT_CENTER | DT_VCENTER);
    EXPECT_EQ(swapped.pixels(), ordered.pixels());
    EXPECT_GE(inkBounds(swapped, 40, 60, kBlue).top, 14) << "drawn, from the upper side down";
    EXPECT_LT(inkBounds(swapped, 40, 60, kBlue).bottom, 50);
}

TEST_F(GdiTest, TextIsClippedToItsRectangleUnlessAskedNotTo) {
    TextDC clipped(60, 20, makeFont(u"Arial", 14));
    // Six W's are far wider than 20 pixels, so only clipping keeps the ink inside the rectangle.
    draw(clipped.dc(), u"WWWWWW", {0, 0, 20, 20}, 0);
    EXPECT_LE(inkBounds(clipped, 60, 20, kBlue).right, 20);
    TextDC free(60, 20, makeFont(u"Arial", 14));
    draw(free.dc(), u"WWWWWW", {0, 0, 20, 20}, DT_NOCLIP);
    EXPECT_GT(inkBounds(free, 60, 20, kBlue).right, 20);
}

// Writes a sample of every font the program uses to the test output folder, to look at.
TEST_F(GdiTest, EveryFontThePlatformUsesHasTheCellHeightAsked) {
    struct Sample {
        const char16_t* face;
        LONG height;
        LONG weight;
        int cell;
    };
    // A cell of 0 means the height is not checked. The empty face with height 0 is expected to
    // give a 12-pixel cell.
    const Sample samples[] = {{u"Tahoma", 12, FW_BOLD, 12},  {u"Arial", 14, FW_NORMAL, 14},
                              {u"Arial", 15, FW_NORMAL, 15}, {u"MS Sans Serif", -11, FW_NORMAL, 0},
                              {u"", 0, FW_NORMAL, 12},       {u"Tahoma", 13, FW_NORMAL, 13}};
    BitmapDC sheet(240, 130);
    sheet.fill(kBlue);
    SetTextColor(sheet.dc(), kWhiteRef);
    SetBkMode(sheet.dc(), TRANSPARENT);
    int y = 2;
    for (const Sample& s : samples) {
        HFONT font = makeFont(s.face, s.height, s.weight);
        ASSERT_NE(font, nullptr);
        HGDIOBJ old = SelectObject(sheet.dc(), font);
        SIZE size{};
        GetTextExtentPoint32W(sheet.dc(), u"Ag", 2, &size);
        if (s.cell) {
            EXPECT_EQ(size.cy, s.cell);
        }
        RECT r{4, y, 236, y + size.cy};
        DrawTextW(sheet.dc(), u"Champions 12,340  Level 7: Ready! &Game", -1, &r, 0);
        // Each sample goes below the last one, with 4 pixels between them.
        y += size.cy + 4;
        // Each font is deselected before it is deleted, so the fixture's count balances on every
        // pass.
        SelectObject(sheet.dc(), old);
        DeleteObject(font);
    }
    // The sheet is written as a PNG to the test output folder, and the test fails if that write
    // fails.
    EXPECT_TRUE(platform::writeDcPng(sheet.dc(), testsupport::outputPath("gdi-text-sample.png")));
}
