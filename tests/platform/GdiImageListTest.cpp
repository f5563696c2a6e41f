// Image lists: images copied in from bitmaps and drawn opaque, clipped.

#include "GdiTestSupport.h"

using gditest::BitmapDC;
using gditest::GdiTest;

namespace {

constexpr int kCell = 4;
constexpr int kGround = 10;
constexpr COLORREF kGroundColour = RGB(7, 7, 7);

// The red channel carries the image index, so images differ. Image 2 at (1, 2) is RGB(2, 50, 101).
COLORREF cellPixel(int image, int x, int y) {
    return RGB(image, x * 50, y * 50 + 1);
}

// A list of `count` images, image i filled with cellPixel(i, ...).
HIMAGELIST makeList(int count) {
    // Room for `count` images at the start, growing by one at a time.
    HIMAGELIST list = ImageList_Create(kCell, kCell, ILC_COLOR, count, 1);
    for (int i = 0; i < count; ++i) {
        BitmapDC cell(kCell, kCell);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                SetPixel(cell.dc(), x, y, cellPixel(i, x, y));
        // Added while selected into no DC, with itself as the (ignored) mask, as the glyph cache does.
        HBITMAP bitmap = CreateBitmap(kCell, kCell, 1, 32, nullptr);
        HDC holder = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(holder, bitmap);
        BitBlt(holder, 0, 0, kCell, kCell, cell.dc(), 0, 0, SRCCOPY);
        // Putting the holder's original bitmap back before deleting the holder leaves `bitmap`
        // selected into no DC.
        SelectObject(holder, old);
        DeleteDC(holder);
        // Each add answers the index of the image it created, so the i-th add must answer i.
        EXPECT_EQ(ImageList_Add(list, bitmap, bitmap), i);
        // Deleting the bitmap straight after adding means drawing later works only if the list
        // keeps its own copy of the pixels.
        DeleteObject(bitmap);
    }
    return list;
}

struct Spot {
    const char* name;
    int x, y;
};

void PrintTo(const Spot& s, std::ostream* os) {
    *os << s.name;
}

class ImageListDraw : public gditest::GdiTest, public ::testing::WithParamInterface<Spot> {};

} // namespace

// Draws image 2 with ILD_NORMAL. Every covered pixel must take the cell colour, despite the mask
// supplied at add time, and every other pixel keeps the ground.
TEST_P(ImageListDraw, CopiesTheWholeCellClippedToTheDestination) {
    const Spot& at = GetParam();
    HIMAGELIST list = makeList(3);
    {
        BitmapDC dest(kGround, kGround);
        dest.fill(kGroundColour);
        EXPECT_TRUE(ImageList_Draw(list, 2, dest.dc(), at.x, at.y, ILD_NORMAL));
        for (int y = 0; y < kGround; ++y)
            for (int x = 0; x < kGround; ++x) {
                const int cx = x - at.x, cy = y - at.y;
                const bool covered = cx >= 0 && cx < kCell && cy >= 0 && cy < kCell;
                EXPECT_EQ(GetPixel(dest.dc(), x, y), covered ? cellPixel(2, cx, cy) : kGroundColour)
                    << "at " << x << "," << y;
            }
    }
    EXPECT_TRUE(ImageList_Destroy(list));
}

// WhollyOutside changes no pixel, yet the draw must still report success.
INSTANTIATE_TEST_SUITE_P(Gdi, ImageListDraw,
                         ::testing::Values(Spot{"Inside", 3, 2}, Spot{"CutAtTheTop", 1, -2},
                                           Spot{"CutAtTheLeft", -3, 5}, Spot{"CutAtTheRight", 8, 0},
                                           Spot{"CutAtTheBottom", 0, 8}, Spot{"WhollyOutside", -20, 40}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Draws three spread-out indices into the same destination and reads pixel (1, 2), which differs
// per image. Index 128, one past the last, and -1 are refused.
TEST_F(GdiTest, ImageListIndexesFollowTheOrderOfAdding) {
    HIMAGELIST list = makeList(128);
    EXPECT_EQ(ImageList_GetImageCount(list), 128);
    BitmapDC dest(kCell, kCell);
    for (int i : {0, 65, 127}) {
        ImageList_Draw(list, i, dest.dc(), 0, 0, ILD_NORMAL);
        EXPECT_EQ(GetPixel(dest.dc(), 1, 2), cellPixel(i, 1, 2));
    }
    EXPECT_FALSE(ImageList_Draw(list, 128, dest.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, -1, dest.dc(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
}

// After the list is destroyed, adding answers -1 and drawing and destroying again both fail.
// Separately, a zero-width list cannot be created.
TEST_F(GdiTest, ADestroyedImageListIsAStaleHandle) {
    HIMAGELIST list = makeList(1);
    ASSERT_TRUE(ImageList_Destroy(list));
    BitmapDC dest(kCell, kCell);
    HBITMAP bitmap = CreateBitmap(kCell, kCell, 1, 32, nullptr);
    EXPECT_EQ(ImageList_Add(list, bitmap, nullptr), -1);
    EXPECT_FALSE(ImageList_Draw(list, 0, dest.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR, 1, 1), nullptr);
    DeleteObject(bitmap);
}

// A strip three cells wide adds three images in one call, and the call answers the index of the
// first, 0. Only each cell's top-left pixel is set, and image 2's comes from strip x = 8.
TEST_F(GdiTest, AWideBitmapAddsOneImagePerCellWidth) {
    HIMAGELIST list = ImageList_Create(kCell, kCell, ILC_COLOR, 4, 4);
    BitmapDC strip(3 * kCell, kCell);
    for (int i = 0; i < 3; ++i)
        SetPixel(strip.dc(), i * kCell, 0, cellPixel(i, 0, 0));
    EXPECT_EQ(ImageList_Add(list, strip.bitmap(), nullptr), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    BitmapDC dest(kCell, kCell);
    ImageList_Draw(list, 2, dest.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), cellPixel(2, 0, 0));
    ImageList_Destroy(list);
}
