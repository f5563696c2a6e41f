// The back buffer: redraw flags, paints that copy exactly what is invalid, pictures, numbers and the
// background.

#include "ScreenTestSupport.h"

#include "gdi/GdiObjects.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"

namespace {

using frametest::LoggingScreen;
using frametest::ScreenTest;
using platform::HeadlessDriver;

// Kept apart from the digit colours, which all have a green part of 100.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// shown samples each digit place at column kDigitWidth / 2 = 3 and row 2, stepping kDigitWidth + 1
// = 8 pixels from place to place.
constexpr int kDigitWidth = 7;
constexpr int kDigitHeight = 5;
// The tiled background test lays out tiles 20 pixels apart across and 19 pixels apart down.
constexpr int kLevelOnePicture = 500; // 20 × 19

void fill(HDC dc, RECT rect, COLORREF colour) {
    GdiObject brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, static_cast<HBRUSH>(brush.handle()));
}

// RECT has no ==, so the four edges are compared one by one.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class BufferedViewTest : public ScreenTest {
protected:
    // Making the view the paintTarget is what lets WM_PAINT in the paint tests copy from this
    // view's back buffer.
    BufferedViewTest() {
        view.create(instance(), mainWindow, nullptr, &layout);
        paintTarget() = &view;
    }

    // Draws straight into the back buffer without invalidating anything, so the window only shows
    // the change after an explicit invalidate and paint.
    void fillBack(COLORREF colour) { fill(view.backDC(), RECT{0, 0, kWidth, kHeight}, colour); }

    // Lets the window's pending paint happen.
    void paintNow() { ASSERT_TRUE(session.advance(HeadlessDriver::kFrameMs)); }

    // session.pixel packs red into bits 16 to 23 and blue into the low byte, while COLORREF keeps
    // red low, so the parts are unpacked and passed to RGB to allow a direct comparison with kRed
    // and the other colours.
    COLORREF screenPixel(int x, int y) const {
        POINT at{x, y};
        ClientToScreen(mainWindow, &at);
        const uint32_t rgb = session.pixel(at.x, at.y);
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }

    // Returns an all-zero rectangle when nothing is invalid.
    RECT updateRect() const {
        RECT rect{};
        GetUpdateRect(mainWindow, &rect, FALSE);
        return rect;
    }

    // Records the flags and the parameter of every paint in paints.
    LoggingScreen view{"view", nullptr};
};

TEST_F(BufferedViewTest, OnlyTheLowSixteenBitsOfTheFlagsReachThePaintAndZeroMeansEverything) {
    struct Case {
        uint32_t flags;
        uint16_t painted;
    };
    // 0x00018000 keeps only 0x8000, and 0x00010000 passes 0 rather than everything, because only a
    // flag word that is entirely zero is widened to 0xFFFF.
    const Case cases[] = {{0, 0xFFFF}, {0x00018000, 0x8000}, {0x00010000, 0}, {0x41, 0x41}, {0xFFFF, 0xFFFF}};
    for (const Case& c : cases) {
        view.paints.clear();
        view.redraw(c.flags, 7);
        ASSERT_EQ(view.paints.size(), 1u) << std::hex << c.flags;
        EXPECT_EQ(view.paints[0].flags, c.painted) << std::hex << c.flags;
        EXPECT_EQ(view.paints[0].parameter, RedrawParam(7));
    }
}

// The kRed background would show if anything were drawn; the back buffer stays kWhite and nothing
// is invalidated.
TEST_F(BufferedViewTest, AFlagWordWithOnlyHighBitsDrawsNothingAndInvalidatesNothing) {
    view.setBackground(BufferedView::SolidColour, kRed);
    fillBack(kWhite);
    ValidateRect(mainWindow, nullptr);
    view.redraw(0xFFFF0000, 0);
    EXPECT_EQ(GetPixel(view.backDC(), 50, 50), kWhite);
    EXPECT_FALSE(GetUpdateRect(mainWindow, nullptr, FALSE));
}

TEST_F(BufferedViewTest, APaintCopiesExactlyTheInvalidRectangleFromTheBackBuffer) {
    fillBack(kRed);
    InvalidateRect(mainWindow, nullptr, FALSE);
    paintNow();
    ASSERT_EQ(screenPixel(100, 100), kRed);

    fillBack(kBlue); // drawn but not invalidated: the window must not show it
    // The sampled square from (5, 15) to (34, 44) reaches past every edge of this rectangle, and
    // right and bottom are exclusive.
    const RECT changed{10, 20, 30, 40};
    InvalidateRect(mainWindow, &changed, FALSE);
    paintNow();
    for (int y = 15; y < 45; ++y)
        for (int x = 5; x < 35; ++x) {
            const bool inside =
                x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom;
            EXPECT_EQ(screenPixel(x, y), inside ? kBlue : kRed) << x << "," << y;
        }
    EXPECT_EQ(screenPixel(200, 250), kRed);
}

TEST_F(BufferedViewTest, APaintAnswersOneAndLeavesNothingInvalid) {
    InvalidateRect(mainWindow, nullptr, FALSE);
    // Calls the handler directly; it answers 1 and validates the whole window.
    EXPECT_EQ(view.onPaint(mainWindow, WM_PAINT, 0, 0), 1);
    EXPECT_FALSE(GetUpdateRect(mainWindow, nullptr, FALSE));
}

// The 4 × 4 source is blue with a red top-left pixel, so red at (10, 12) shows the copy started at
// the source's origin, and the update rectangle is exactly the 2 × 2 area drawn.
TEST_F(BufferedViewTest, DrawBitmapAlwaysReadsTheSourceFromItsTopLeftCornerAndInvalidatesWhereItDrew) {
    OffscreenBuffer source(view.windowDC(), 4, 4);
    fill(source.handle(), RECT{0, 0, 4, 4}, kBlue);
    fill(source.handle(), RECT{0, 0, 1, 1}, kRed);
    fillBack(kWhite);
    ValidateRect(mainWindow, nullptr);

    view.drawBitmap(view.backDC(), source.handle(), 10, 12, 2, 2);

    EXPECT_EQ(GetPixel(view.backDC(), 10, 12), kRed);
    EXPECT_EQ(GetPixel(view.backDC(), 11, 13), kBlue);
    EXPECT_EQ(GetPixel(view.backDC(), 12, 12), kWhite);
    EXPECT_TRUE(same(updateRect(), RECT{10, 12, 12, 14}));
}

// Ten digit pictures, each a solid block in a colour that names its digit.
class DrawNumber : public BufferedViewTest {
protected:
    DrawNumber() {
        for (int d = 0; d < 10; ++d) {
            digits[d].createCompatible(view.windowDC(), kDigitWidth, kDigitHeight);
            MemoryDC dc(view.windowDC(), digits[d].handle());
            fill(dc.handle(), RECT{0, 0, kDigitWidth, kDigitHeight}, colourOf(d));
        }
        fillBack(kWhite);
        ValidateRect(mainWindow, nullptr);
    }
    // Runs before the digits array is destroyed, since a destructor's body precedes the
    // destruction of its members.
    ~DrawNumber() override { view.releaseScratchPicture(); }

    // The red part runs from 10 to 190, so each digit's colour is distinct.
    static COLORREF colourOf(int digit) { return RGB(10 + 20 * digit, 100, 0); }

    // What the back buffer shows at each of count digit places from (x, y): a digit, or '.' for none.
    std::string shown(int x, int y, int count) const {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const COLORREF at = GetPixel(view.backDC(), x + i * (kDigitWidth + 1) + kDigitWidth / 2, y + 2);
            char c = '.';
            for (int d = 0; d < 10; ++d)
                if (at == colourOf(d))
                    c = char('0' + d);
            text += c;
        }
        return text;
    }

    Bitmap digits[10];
};

TEST_F(DrawNumber, ShowsExactlyLastPlusOneDigitsWithLeadingZerosAndDropsTheHigherOnes) {
    struct Case {
        uint32_t value;
        int32_t last;
        std::string expected; // one place more than drawn
    };
    // last is the index of the last place drawn, so last + 1 digits appear: 42 with last 5 gives
    // "000042", and 123 with last 1 gives "23", dropping the hundreds.
    const Case cases[] = {
        {42, 5, "000042."},     {123, 1, "23."}, {0, 0, "0."}, {4294967295u, 9, "4294967295."},
        {987654, 5, "987654."},
    };
    for (const Case& c : cases) {
        fillBack(kWhite);
        view.drawNumber(view.backDC(), c.value, digits, 3, 4, c.last);
        EXPECT_EQ(shown(3, 4, int(c.expected.size())), c.expected) << c.value << " with last " << c.last;
    }
}

TEST_F(DrawNumber, ANegativeLastDigitDrawsNothing) {
    // With last -1 there are no places, so nothing is drawn or invalidated.
    view.drawNumber(view.backDC(), 123, digits, 3, 4, -1);
    EXPECT_EQ(shown(3, 4, 3), "...");
    EXPECT_FALSE(GetUpdateRect(mainWindow, nullptr, FALSE));
}

TEST_F(DrawNumber, DigitsStandOnePixelApartAndEveryOneIsInvalidated) {
    view.drawNumber(view.backDC(), 12, digits, 3, 4, 1);
    EXPECT_EQ(GetPixel(view.backDC(), 3, 4), colourOf(1));
    EXPECT_EQ(GetPixel(view.backDC(), 3 + kDigitWidth, 4), kWhite); // the gap
    EXPECT_EQ(GetPixel(view.backDC(), 3 + kDigitWidth + 1, 4), colourOf(2));
    // Two digits and their gap span 3 to 3 + 7 + 1 + 7 = 18 across and 4 to 9 down.
    EXPECT_TRUE(same(updateRect(), RECT{3, 4, 3 + 2 * kDigitWidth + 1, 4 + kDigitHeight}));
}

TEST_F(BufferedViewTest, TheBackgroundFillsItsRectangleInItsColourAndAnUnknownModeFillsNothing) {
    fillBack(kWhite);
    view.setBackground(BufferedView::SolidColour, kBlue);
    EXPECT_TRUE(view.paintBackground(view.backDC(), RECT{10, 10, 20, 30}));
    EXPECT_EQ(GetPixel(view.backDC(), 10, 10), kBlue);
    EXPECT_EQ(GetPixel(view.backDC(), 19, 29), kBlue);
    EXPECT_EQ(GetPixel(view.backDC(), 20, 15), kWhite);
    EXPECT_EQ(GetPixel(view.backDC(), 15, 30), kWhite);

    // 2 is neither SolidColour nor TiledPicture; the call still returns true but leaves the
    // earlier blue and white untouched.
    const uint32_t unknownMode = 2;
    view.setBackground(unknownMode, kRed);
    EXPECT_TRUE(view.paintBackground(view.backDC(), RECT{0, 0, 40, 40}));
    EXPECT_EQ(GetPixel(view.backDC(), 15, 15), kBlue);
    EXPECT_EQ(GetPixel(view.backDC(), 30, 30), kWhite);
}

// A 30 × 30 area needs two tiles each way; the last tiles are drawn whole out to (40, 38), so the
// pixel at (39, 37) still matches the picture even though it lies outside the area.
TEST_F(BufferedViewTest, TheTiledBackgroundRepeatsItsPictureWithoutCuttingTheLastTiles) {
    Bitmap picture;
    ASSERT_TRUE(picture.loadResource(kLevelOnePicture, instance()));
    MemoryDC pictureDC(view.windowDC(), picture.handle());
    fillBack(kWhite);
    view.setBackgroundPicture(kLevelOnePicture);
    view.setBackground(BufferedView::TiledPicture, 0);

    view.paintBackground(view.backDC(), RECT{0, 0, 30, 30});

    for (POINT p : {POINT{3, 4}, POINT{19, 18}, POINT{0, 0}})
        for (POINT tile : {POINT{0, 0}, POINT{20, 0}, POINT{0, 19}, POINT{20, 19}})
            EXPECT_EQ(GetPixel(view.backDC(), tile.x + p.x, tile.y + p.y),
                      GetPixel(pictureDC.handle(), p.x, p.y))
                << "tile " << tile.x << "," << tile.y << " at " << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(view.backDC(), 40, 10), kWhite);
}

TEST_F(BufferedViewTest, DisplayModeCommandsAreStoredAndRepaintEverythingOtherCommandsChangeNothing) {
    struct Case {
        WPARAM wParam;
        uint16_t storedMode;
        bool repainted;
    };
    // 62400 and 63000 are stored and repaint everything with kPaintAll, 1234 is ignored, and a
    // nonzero high word makes the command a notification.
    const Case cases[] = {
        {62400, 62400, true},
        {63000, 63000, true},
        {1234, 0, false},
        {MAKELONG(62400, 1), 0, false}, // a notification goes to the default handling
    };
    for (const Case& c : cases) {
        // Each case uses a fresh view, so the stored mode starts at 0 and no paint is left over
        // from an earlier case.
        LoggingScreen fresh("fresh", nullptr);
        fresh.create(instance(), mainWindow, nullptr, &layout);
        EXPECT_EQ(fresh.onCommand(mainWindow, WM_COMMAND, c.wParam, 0), 0);
        EXPECT_EQ(fresh.displayMode(), c.storedMode) << c.wParam;
        ASSERT_EQ(fresh.paints.size(), c.repainted ? 1u : 0u) << c.wParam;
        if (c.repainted) {
            EXPECT_EQ(fresh.paints[0].flags, BufferedView::kPaintAll);
        }
    }
}

// Uses its own session and STATIC window rather than the fixture, and compares the live GDI object
// count before the view is built and after it leaves scope.
TEST(BufferedViewLifetime, AViewGivesBackEveryObjectItMadeAndTheWindowsContext) {
    platform::HeadlessSession session;
    HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr, nullptr, nullptr);
    const size_t liveBefore = platform::gdiLiveObjectCount();
    {
        BufferedView view;
        view.create(GetModuleHandleW(nullptr), window, nullptr, nullptr);
        EXPECT_NE(view.backDC(), nullptr);
        EXPECT_NE(view.scratchDC(), nullptr);
        EXPECT_GT(platform::gdiLiveObjectCount(), liveBefore);
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), liveBefore);
}

} // namespace
