// Device contexts and drawing objects: defaults, selection, deletion and stale handles.

#include "GdiTestSupport.h"

#include "gdi/ScreenSurface.h"

#include <cstring>

using gditest::BitmapDC;
using gditest::GdiTest;

TEST_F(GdiTest, AFreshMemoryDCHoldsAOnePixelMonochromeBitmapAndTheDefaultState) {
    // Runs once with no reference DC and once with the screen DC, which must be released
    // afterwards with a result of 1.
    for (HDC reference : {HDC(nullptr), GetDC(nullptr)}) {
        HDC dc = CreateCompatibleDC(reference);
        ASSERT_NE(dc, nullptr);
        HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
        BITMAP bm{};
        ASSERT_NE(GetObjectW(bitmap, sizeof bm, &bm), 0);
        EXPECT_EQ(bm.bmWidth, 1);
        EXPECT_EQ(bm.bmHeight, 1);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        EXPECT_NE(GetPixel(dc, 0, 0), CLR_INVALID);
        // A one-pixel bitmap has no x = 1.
        EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
        EXPECT_EQ(GetTextColor(dc), 0x000000u);
        EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_TRUE(DeleteDC(dc));
        if (reference) {
            EXPECT_EQ(ReleaseDC(nullptr, reference), 1);
        }
    }
}

// Each kind keeps its own selection. Selecting the brush answers the stock white brush whatever
// bitmap is selected, and a null object or null DC answers null.
TEST_F(GdiTest, SelectObjectAnswersTheObjectOfThatKindItReplaced) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ defaultBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    HBITMAP first = CreateBitmap(4, 4, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));

    EXPECT_EQ(SelectObject(dc, first), defaultBitmap);
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), second);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, first), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), second) << "a refused select changes nothing";

    // Puts the defaults back before deleting, since a selected object cannot be deleted.
    SelectObject(dc, defaultBitmap);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(brush));
    DeleteDC(dc);
}

// Deletion is refused while the bitmap is selected. The DC still reads and blits from it, and once
// the previous bitmap is reselected the deletion succeeds.
TEST_F(GdiTest, DeletingASelectedBitmapIsRefusedAndTheDCKeepsDrawingOnIt) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    SetPixel(dc, 1, 1, RGB(9, 8, 7));

    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(9, 8, 7));
    BitmapDC other(2, 2);
    EXPECT_TRUE(BitBlt(other.dc(), 0, 0, 2, 2, dc, 0, 0, SRCCOPY));

    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(dc);
}

// The DC's own font is refused deletion while selected. DeleteDC releases both the bitmap and the
// font, so both deletions succeed afterwards.
TEST_F(GdiTest, DeletingTheDCFreesItsSelectionsForDeletion) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    LOGFONTW lf{};
    lf.lfHeight = 14;
    HFONT ownFont = CreateFontIndirectW(&lf);
    SelectObject(dc, bitmap);
    SelectObject(dc, ownFont);
    EXPECT_FALSE(DeleteObject(ownFont));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(ownFont));
}

TEST_F(GdiTest, ABitmapIsSelectedIntoOneDCAtATime) {
    BitmapDC holder(2, 2);
    HDC other = CreateCompatibleDC(nullptr);
    // The bitmap is already in the holder's DC, so a second DC cannot take it.
    EXPECT_EQ(SelectObject(other, holder.bitmap()), nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP loose = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_EQ(SelectObject(screen, loose), nullptr) << "only memory DCs take bitmaps";
    DeleteObject(loose);
    ReleaseDC(nullptr, screen);
    DeleteDC(other);
}

// Every call on a deleted brush or DC fails with that call's failure value: FALSE, null,
// CLR_INVALID or 0.
TEST_F(GdiTest, StaleAndForeignHandlesFailQuietly) {
    HBRUSH brush = CreateSolidBrush(0);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteObject(brush));
    ASSERT_TRUE(DeleteDC(dc));

    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(GetObjectW(brush, sizeof(LOGBRUSH), nullptr), 0);
    // A DC handle is not an object handle, nor the other way round.
    HDC live = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(DeleteObject(live));
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH))));
    // An arbitrary value that was never a handle is refused as an object.
    EXPECT_EQ(SelectObject(live, reinterpret_cast<HGDIOBJ>(uintptr_t(0x12340000))), nullptr);
    DeleteDC(live);
}

// Deleting a stock object reports success but changes nothing. The same handle comes back and
// still has an object type. Index 99 names no stock object.
TEST_F(GdiTest, StockObjectsSurviveDeletion) {
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, WHITE_PEN, NULL_PEN, SYSTEM_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetStockObject(index), stock);
        EXPECT_NE(GetObjectType(stock), 0u);
    }
    EXPECT_EQ(GetStockObject(99), nullptr);
}

// With 24 as the size, exactly 24 bytes are written. These hold the width and height, and the 0xAA
// fill at byte 24 must survive. A null buffer asks only for the full BITMAP size.
TEST_F(GdiTest, GetObjectFillsTheSizeWithinTheFirst24Bytes) {
    HBITMAP bitmap = CreateBitmap(17, 9, 1, 32, nullptr);
    unsigned char buffer[32];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(GetObjectW(bitmap, 24, buffer), 24);
    BITMAP bm;
    std::memcpy(&bm, buffer, 24);
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 9);
    EXPECT_EQ(buffer[24], 0xAA) << "nothing written past the size given";
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), int(sizeof(BITMAP)));
    DeleteObject(bitmap);
}

TEST_F(GdiTest, CompatibleBitmapsTakeTheReferenceFormat) {
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 3, 3);
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(fresh, 3, 3); // a fresh memory DC holds a monochrome bitmap
    BITMAP bm{};
    GetObjectW(colour, sizeof bm, &bm);
    // The bitmap is 32 bits, although the screen DC reports 16 through GetDeviceCaps.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    GetObjectW(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // A zero width, a 100000 by 100000 size and a null reference DC are all refused. This differs
    // from CreateCompatibleDC, which accepts a null DC.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 3), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 3, 3), nullptr);
    DeleteObject(colour);
    DeleteObject(mono);
    DeleteDC(fresh);
    ReleaseDC(nullptr, screen);
}

// GetDC and GetWindowDC draw on the same surface, so a pixel set through one reads back through
// the other. The surface stores RGB(1, 2, 3) as 0x010203, while the COLORREF read back is
// 0x030201.
TEST_F(GdiTest, TheScreenDCDrawsOnTheScreenSurfaceAndReportsAColourDisplay) {
    HDC screen = GetDC(nullptr);
    HDC whole = GetWindowDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), platform::screenSurface().width());
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), platform::screenSurface().height());
    SetPixel(screen, 5, 7, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(whole, 5, 7), RGB(1, 2, 3));
    EXPECT_EQ(platform::screenSurface().pixel(5, 7), 0x010203u);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, whole), 1);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0) << "memory DCs are deleted, not released";
    DeleteDC(memory);
}

TEST_F(GdiTest, ASurfaceDCDrawsAtItsOriginWithinItsClip) {
    // The origin (10, 20) maps logical (0, 0) onto the surface. The clip (10, 20)–(14, 22) is in
    // surface coordinates and leaves a 4 by 2 area.
    HDC dc = platform::createSurfaceDC(&platform::screenSurface(), {10, 20}, {10, 20, 14, 22});
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    BitmapDC before(8, 6);
    HDC screen = GetDC(nullptr);
    // Keeps the 8 by 6 screen area around the clip, so everything outside the clip can be checked
    // as untouched after the oversized fill.
    BitBlt(before.dc(), 0, 0, 8, 6, screen, 8, 18, SRCCOPY);
    RECT everything{-100, -100, 100, 100};
    FillRect(dc, &everything, brush);
    for (int y = 18; y < 24; ++y)
        for (int x = 8; x < 16; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 20 && y < 22;
            EXPECT_EQ(GetPixel(screen, x, y), inside ? RGB(0, 0, 255) : GetPixel(before.dc(), x - 8, y - 18));
        }
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255)) << "logical (0, 0) is the origin";
    // Logical (4, 0) is surface (14, 20), one past the clip's right edge.
    EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID) << "outside the clip";
    // The new clip has two one-pixel rectangles, (10, 20) and (13, 21). Logical (3, 1) maps to
    // (13, 21) and is inside. Logical (1, 0) maps to (11, 20) and is outside.
    ASSERT_TRUE(platform::setSurfaceDCClip(dc, {{10, 20, 11, 21}, {13, 21, 14, 22}}));
    EXPECT_NE(GetPixel(dc, 3, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
    ReleaseDC(nullptr, screen);
}
