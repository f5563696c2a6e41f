// Filled rectangles, outlines, lines and the button bevel.

#include "GdiTestSupport.h"

using gditest::BitmapDC;
using gditest::GdiTest;

namespace {

// The ground is a colour that no test draws with, so shape() marks only the pixels a drawing call
// changed, black included.
constexpr COLORREF kGround = RGB(1, 2, 3);
constexpr int kSize = 8;

// Which pixels of the 8×8 ground hold colour, as rows of '#' and '.'.
std::vector<std::string> shape(const BitmapDC& dc, COLORREF colour) {
    std::vector<std::string> rows;
    for (int y = 0; y < kSize; ++y) {
        rows.emplace_back();
        for (int x = 0; x < kSize; ++x)
            rows.back() += GetPixel(dc.dc(), x, y) == colour ? '#' : '.';
    }
    return rows;
}

} // namespace

// The rectangle starts three pixels left of the bitmap. Columns -3 to 2 are filled and clipped to
// columns 0 to 2, and rows 2 and 3 are filled, because the right and bottom sides are left out.
TEST_F(GdiTest, FillRectCoversLeftToRightMinusOneAndTopToBottomMinusOne) {
    BitmapDC dc(kSize, kSize);
    dc.fill(kGround);
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
    RECT r{-3, 2, 3, 4};
    EXPECT_EQ(FillRect(dc.dc(), &r, brush), 1);
    EXPECT_EQ(shape(dc, RGB(200, 0, 0)),
              (std::vector<std::string>{"........", "........", "###.....", "###.....", "........",
                                        "........", "........", "........"}));
    DeleteObject(brush);
}

TEST_F(GdiTest, RectangleWithPenAndBrushOfOneColourFillsExactlyItsArea) {
    BitmapDC dc(kSize, kSize);
    dc.fill(kGround);
    HBRUSH brush = CreateSolidBrush(RGB(0, 90, 0));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 90, 0));
    HGDIOBJ oldBrush = SelectObject(dc.dc(), brush);
    HGDIOBJ oldPen = SelectObject(dc.dc(), pen);
    // With a width-0 pen in the brush's colour, Rectangle(1, 2, 6, 5) paints columns 1 to 5 and
    // rows 2 to 4, the same area FillRect would cover.
    EXPECT_TRUE(Rectangle(dc.dc(), 1, 2, 6, 5));
    EXPECT_EQ(shape(dc, RGB(0, 90, 0)),
              (std::vector<std::string>{"........", "........", ".#####..", ".#####..", ".#####..",
                                        "........", "........", "........"}));
    SelectObject(dc.dc(), oldBrush);
    SelectObject(dc.dc(), oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    BitmapDC dc(kSize, kSize);
    dc.fill(kGround);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 200));
    HGDIOBJ oldPen = SelectObject(dc.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(dc.dc(), GetStockObject(BLACK_BRUSH));
    // The outline runs along the rectangle's own edge pixels: columns 1 and 5, rows 1 and 4. The
    // stock black brush fills the inside, as (2, 2) shows.
    Rectangle(dc.dc(), 1, 1, 6, 5);
    EXPECT_EQ(shape(dc, RGB(0, 0, 200)),
              (std::vector<std::string>{"........", ".#####..", ".#...#..", ".#...#..", ".#####..",
                                        "........", "........", "........"}));
    EXPECT_EQ(GetPixel(dc.dc(), 2, 2), 0x000000u);
    // Stock objects are only selected, never deleted; the pen made here is the one object this
    // test deletes.
    SelectObject(dc.dc(), GetStockObject(NULL_BRUSH));
    dc.fill(kGround);
    Rectangle(dc.dc(), 1, 1, 6, 5);
    EXPECT_EQ(GetPixel(dc.dc(), 2, 2), kGround) << "a null brush leaves the inside";
    SelectObject(dc.dc(), oldPen);
    SelectObject(dc.dc(), oldBrush);
    DeleteObject(pen);
}

TEST_F(GdiTest, LinesLeaveOutTheirLastPixel) {
    BitmapDC dc(kSize, kSize);
    dc.fill(kGround);
    MoveToEx(dc.dc(), 1, 1, nullptr);
    LineTo(dc.dc(), 5, 1);
    LineTo(dc.dc(), 5, 4);
    // Each LineTo stops one pixel short of its end. The diagonal from (5, 4) to (2, 7) paints (5,
    // 4), (4, 5) and (3, 6), and the corners (5, 1) and (5, 4) are painted only as the starts of
    // the next segments.
    LineTo(dc.dc(), 2, 7);
    EXPECT_EQ(shape(dc, 0x000000),
              (std::vector<std::string>{"........", ".#####..", ".....#..", ".....#..", ".....#..",
                                        "....#...", "...#....", "........"}));
    POINT previous{};
    // The current position is still the last end point, (2, 7), although that pixel was never
    // painted.
    MoveToEx(dc.dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 2);
    EXPECT_EQ(previous.y, 7);
}

TEST_F(GdiTest, PushButtonFrameIsABevelThatInvertsWhenPushed) {
    BitmapDC dc(kSize, kSize);
    RECT r{0, 0, kSize, kSize};
    // The frame covers the whole bitmap, so no fill is needed first, and every pixel read below
    // was drawn by this call.
    ASSERT_TRUE(DrawFrameControl(dc.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH));
    const COLORREF raisedTop = GetPixel(dc.dc(), 3, 0);
    const COLORREF raisedBottom = GetPixel(dc.dc(), 3, kSize - 1);
    const COLORREF face = GetPixel(dc.dc(), 3, 3);
    ASSERT_TRUE(DrawFrameControl(dc.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_NE(raisedTop, raisedBottom);
    EXPECT_EQ(GetPixel(dc.dc(), 3, 3), face);
    EXPECT_EQ(GetPixel(dc.dc(), 3, kSize - 1), raisedTop) << "the light edge moves to the bottom";
    EXPECT_FALSE(DrawFrameControl(dc.dc(), &r, 1, 0));
}
