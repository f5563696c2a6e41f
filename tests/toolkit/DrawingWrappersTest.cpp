/*
 * Exercises the small drawing helpers one at a time: colour-keyed copying between contexts, a
 * cache of resource bitmaps keyed by the low 16 bits of their id, the Bitmap holder's loading and
 * sizing, MemoryDC's object selection, and WaitCursor's begin/end pairing. Tests that care about
 * leaks snapshot platform::gdiLiveObjectCount, do their work in an inner scope or on objects they
 * then release, and compare the count afterwards, so every handle created inside must be freed by
 * a destructor or by an explicit remove. Pictures come from this module's resources through
 * instance(), and ScreenDC supplies the reference context that offscreen buffers and compatible
 * bitmaps are built against.
 */
#include "toolkit/BitmapCache.h"
#include "toolkit/DrawTransparent.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"
#include "toolkit/WaitCursor.h"

#include "game/LevelPicture.h"
#include "gdi/GdiObjects.h"

#include <gtest/gtest.h>

namespace {

// Resource id of a bitmap in this module; the Bitmap tests expect it to load as 20 by 19 pixels.
constexpr int kLevelOnePicture = 500;
// An id the tests expect no bitmap resource to have, so every load of it returns null or false.
constexpr uint32_t kMissingPicture = 39999;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

// The screen's context: what the game's views hand their buffers as reference.
class ScreenDC {
public:
    // Gets the screen context on construction and releases it on destruction; the implicit
    // conversion lets it be passed wherever an HDC is expected.
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc_); }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

void fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    // RECT's right and bottom are exclusive, so this paints exactly w by h pixels starting at (x,
    // y).
    RECT rc{x, y, x + w, y + h};
    GdiObject brush(CreateSolidBrush(colour));
    FillRect(dc, &rc, static_cast<HBRUSH>(brush.handle()));
}

} // namespace

// The key colour is black, the picture's top-left pixel. Drawn at (5, 6), every black picture
// pixel must leave the green destination showing, and every other pixel must copy the picture. The
// picture itself must not change. The pixels just outside the copied area, (4, 6) and (13, 13),
// stay green. The live GDI count must return to its start once both buffers go out of scope.
TEST(DrawTransparent, KeyColouredPixelsLeaveTheDestinationAndTheRestCopyThePicture) {
    size_t liveBefore = platform::gdiLiveObjectCount();
    {
        // The picture: a key-coloured ground (its top-left pixel) with a red cross and a blue corner.
        const COLORREF key = RGB(0, 0, 0);
        ScreenDC screenDC;
        OffscreenBuffer picture(screenDC, 8, 8);
        fill(picture.handle(), 0, 0, 8, 8, key);
        fill(picture.handle(), 3, 0, 2, 8, RGB(255, 0, 0));
        fill(picture.handle(), 0, 3, 8, 2, RGB(255, 0, 0));
        fill(picture.handle(), 6, 6, 2, 2, RGB(0, 0, 255));
        // Snapshot taken before drawing, so the later comparison catches any write drawTransparent
        // makes into its source while building the key mask.
        COLORREF pictureBefore[8][8];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pictureBefore[y][x] = GetPixel(picture.handle(), x, y);

        OffscreenBuffer screen(screenDC, 20, 20);
        fill(screen.handle(), 0, 0, 20, 20, RGB(10, 200, 30));
        drawTransparent(screen.handle(), picture.handle(), 5, 6, 8, 8, 0, 0);

        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                COLORREF expected = pictureBefore[y][x] == key ? RGB(10, 200, 30) : pictureBefore[y][x];
                EXPECT_EQ(GetPixel(screen.handle(), 5 + x, 6 + y), expected) << x << "," << y;
                EXPECT_EQ(GetPixel(picture.handle(), x, y), pictureBefore[y][x])
                    << "picture changed at " << x << "," << y;
            }
        EXPECT_EQ(GetPixel(screen.handle(), 4, 6), RGB(10, 200, 30));
        EXPECT_EQ(GetPixel(screen.handle(), 13, 13), RGB(10, 200, 30));
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore);
}

// The first Load creates one GDI object. Asking again, whether with an id that differs only above
// bit 15 or in lookup mode 1, returns the same Bitmap without creating another. Destroying the
// cache deletes it.
TEST(BitmapCache, APictureIsLoadedOnceAndFoundAgain) {
    size_t liveBefore = platform::gdiLiveObjectCount();
    {
        BitmapCache cache;
        Bitmap* first = cache.get(kLevelOnePicture, BitmapCache::Load, instance());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->resourceId(), uint32_t(kLevelOnePicture));
        EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore + 1);
        EXPECT_EQ(cache.get(kLevelOnePicture | 0x10000, BitmapCache::Load, instance()),
                  first);                                             // low 16 bits match
        EXPECT_EQ(cache.get(kLevelOnePicture, 1, instance()), first); // only looks
        EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore + 1);
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore);
}

// Failed loads store nothing: a lookup after a failed Load still finds nothing, and id 0 fails the
// same way.
TEST(BitmapCache, AMissingPictureIsNeverCached) {
    BitmapCache cache;
    EXPECT_EQ(cache.get(kMissingPicture, BitmapCache::Load, instance()), nullptr);
    EXPECT_EQ(cache.get(kMissingPicture, 1, instance()), nullptr);
    EXPECT_EQ(cache.get(0, BitmapCache::Load, instance()), nullptr);
}

// Remove deletes the bitmap, bringing the live count back to where it started, and returns null. A
// lookup then finds nothing, while a new Load brings the picture back.
TEST(BitmapCache, RemovingAPictureDeletesItAndTheNextGetLoadsItAgain) {
    size_t liveBefore = platform::gdiLiveObjectCount();
    BitmapCache cache;
    ASSERT_NE(cache.get(kLevelOnePicture, BitmapCache::Load, instance()), nullptr);
    EXPECT_EQ(cache.get(kLevelOnePicture, BitmapCache::Remove, instance()), nullptr);
    EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore);
    EXPECT_EQ(cache.get(kLevelOnePicture, 1, instance()), nullptr);
    EXPECT_NE(cache.get(kLevelOnePicture, BitmapCache::Load, instance()), nullptr);
}

// size writes nothing for an empty holder, so callers must initialise their outputs; here -7 and
// -9 survive. A loaded level picture reports 20 by 19.
TEST(Bitmap, SizeOfAnEmptyHolderLeavesTheOutputsAlone) {
    Bitmap empty;
    int w = -7, h = -9;
    empty.size(&w, &h);
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -9);
    Bitmap level;
    ASSERT_TRUE(level.loadResource(kLevelOnePicture, instance()));
    level.size(&w, &h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 19);
}

// A failed reload still releases the earlier picture: the handle becomes null, the id becomes 0,
// and the live GDI count returns to its start.
TEST(Bitmap, LoadingAgainDeletesTheOldPictureEvenWhenTheNewLoadFails) {
    size_t liveBefore = platform::gdiLiveObjectCount();
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.loadResource(kLevelOnePicture, instance()));
    EXPECT_FALSE(bitmap.loadResource(kMissingPicture, instance()));
    EXPECT_EQ(bitmap.handle(), nullptr);
    EXPECT_EQ(bitmap.resourceId(), 0u);
    EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore);
}

// select(nullptr) returns null. The first real selection hands back the context's original bitmap,
// and each later selection returns the bitmap it displaced.
TEST(MemoryDC, SelectingNothingSelectsNothingAndTheFirstReplacedObjectGoesBack) {
    MemoryDC dc(nullptr, nullptr);
    EXPECT_EQ(dc.select(nullptr), nullptr);
    HGDIOBJ original = GetCurrentObject(dc.handle(), OBJ_BITMAP);
    ScreenDC screenDC;
    Bitmap a, b;
    ASSERT_TRUE(a.createCompatible(screenDC, 4, 4));
    ASSERT_TRUE(b.createCompatible(screenDC, 4, 4));
    EXPECT_EQ(dc.select(a.handle()), original);
    EXPECT_EQ(dc.select(b.handle()), a.handle());
}

// SetCursor returns the previous cursor, which is how the test reads the current one without
// changing what it checks. begin installs the wait cursor and end puts back the arrow. A second
// end, or an end without any begin, leaves whatever cursor is current.
TEST(WaitCursor, ShowsTheWaitCursorUntilEndedAndRestoresThePreviousOneOnce) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(arrow);
    {
        WaitCursor cursor;
        cursor.begin();
        EXPECT_EQ(SetCursor(wait), wait);
        cursor.end();
        EXPECT_EQ(SetCursor(wait), arrow);
        SetCursor(nullptr);
        cursor.end(); // a second end changes nothing
        EXPECT_EQ(SetCursor(arrow), nullptr);
    }
    WaitCursor neverBegun;
    neverBegun.end();
    EXPECT_EQ(SetCursor(arrow), arrow);
}
