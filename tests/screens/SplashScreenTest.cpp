// The splash screen: its picture on black, a tap or "Start new game" asking for the main menu, and
// the game commands greyed while it shows.

#include "frame/ScreenTestSupport.h"

#include "data/Settings.h"
#include "screens/SplashScreen.h"
#include "support/TestOutput.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"

#include <string>

namespace {

using frametest::Log;
using frametest::LoggingModel;
using frametest::ScreenTest;

// kMarker is a fill that is not black, so a pixel still holding it after a redraw shows the redraw
// left it alone.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMarker = RGB(200, 0, 100);
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 272;
// Menu ids with no AppScreen constant, used only to build the popup menu and check what the splash
// greys.
constexpr uint16_t kCommandOptions = 61834;
constexpr uint16_t kCommandExit = 61833;

class SplashScreenTest : public ScreenTest {
protected:
    // The back buffer must already hold the picture once the constructor ends, as the redraw test
    // checks before any redraw.
    SplashScreenTest() {
        model.init(&settings, 0);
        splash.create(instance(), mainWindow, &model, &layout);
        splash.setKind(ScreenKind::Splash);
        model.setView(&splash);
        paintTarget() = &splash;
    }

    // What the screen asked for as "kind first second", or "none".
    std::string takeRequest() {
        // takeRequest answers false when nothing was asked for, so "none" differs from "0 0 0", a
        // request of kind 0 with both values zero.
        ScreenRequest request{};
        if (!splash.takeRequest(&request))
            return "none";
        return std::to_string(int(request.kind)) + " " + std::to_string(request.firstValue) + " " +
               std::to_string(request.secondValue);
    }
    void fillBackBuffer(COLORREF colour) {
        RECT all{0, 0, kWidth, kHeight};
        GdiObject brush(CreateSolidBrush(colour));
        FillRect(splash.backDC(), &all, static_cast<HBRUSH>(brush.handle()));
    }
    // True when the back buffer holds the splash picture at the layout's place, on black above it.
    ::testing::AssertionResult showsThePicture() {
        Bitmap picture;
        if (!picture.loadResource(SplashScreen::kSplashPictureId, instance()))
            return ::testing::AssertionFailure() << "no picture";
        // MemoryDC puts the picture bitmap in a DC matching the back buffer, so GetPixel reads the
        // picture's own pixels for comparison.
        MemoryDC dc(splash.backDC(), picture.handle());
        // Checks every third pixel each way, stopping at the window's bottom: with splashY 40 and
        // kHeight 300, rows 0, 3, up to 258 are compared.
        for (int y = 0; y < kPictureHeight && layout.splashY + y < kHeight; y += 3)
            for (int x = 0; x < kPictureWidth; x += 3) {
                const COLORREF want = GetPixel(dc.handle(), x, y);
                const COLORREF got = GetPixel(splash.backDC(), layout.splashX + x, layout.splashY + y);
                if (got != want)
                    return ::testing::AssertionFailure() << "at " << x << "," << y;
            }
        // Above the picture only column 100 is checked, each row from the top down to the row
        // before splashY.
        for (int y = 0; y < layout.splashY; ++y)
            if (GetPixel(splash.backDC(), 100, y) != kBlack)
                return ::testing::AssertionFailure() << "not black above the picture at row " << y;
        return ::testing::AssertionSuccess();
    }

    Settings settings;
    Log log;
    LoggingModel model{"splash", &log};
    SplashScreen splash;
};

TEST_F(SplashScreenTest, ATapAnywhereAsksForTheMainMenu) {
    // Taps inside the picture, near its corners and in the black row just above it must all give
    // the same request.
    const POINT taps[] = {{120, 150}, {2, 2}, {239, 290}, {0, layout.splashY - 1}};
    for (POINT tap : taps) {
        EXPECT_EQ(splash.onLButtonDown(mainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(tap.x, tap.y)), 0);
        EXPECT_EQ(takeRequest(), "0 0 0") << tap.x << "," << tap.y;
    }
    EXPECT_FALSE(splash.isClosed());
}

TEST_F(SplashScreenTest, StartNewGameAsksForTheMainMenuNeverAGame) {
    // The command is handled, answering 1, and becomes the kind 0 request rather than a new game.
    EXPECT_EQ(splash.onCommand(mainWindow, WM_COMMAND, AppScreen::kCommandNewGame, 0), 1);
    EXPECT_EQ(takeRequest(), "0 0 0");
    EXPECT_FALSE(splash.isClosed()) << "an ended splash would carry the new game down to nothing";

    // The other commands are the common screens' own.
    splash.onCommand(mainWindow, WM_COMMAND, AppScreen::kCommandChampions, 0);
    // Champions passes through as a request of its own kind with zero values.
    EXPECT_EQ(takeRequest(), std::to_string(int(ScreenKind::Champions)) + " 0 0");
}

TEST_F(SplashScreenTest, AnOpenedMenuOffersOnlyStartNewGameOfTheGameCommands) {
    // New game and Options start greyed and the rest enabled, so the check shows onInitMenuPopup
    // both enables and greys items.
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_GRAYED, AppScreen::kCommandNewGame, u"Start new game");
    AppendMenuW(menu, MF_STRING, AppScreen::kCommandPause, u"Pause");
    AppendMenuW(menu, MF_STRING, AppScreen::kCommandSwitchToMenu, u"Switch to Menu");
    AppendMenuW(menu, MF_STRING, AppScreen::kCommandAbout, u"About...");
    AppendMenuW(menu, MF_STRING, AppScreen::kCommandChampions, u"Champions");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kCommandOptions, u"Options...");
    AppendMenuW(menu, MF_STRING, kCommandExit, u"Exit Game");

    EXPECT_EQ(splash.onInitMenuPopup(mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0), 0);
    const struct {
        uint16_t id;
        bool greyed;
    } expected[] = {{AppScreen::kCommandNewGame, false},
                    {AppScreen::kCommandPause, true},
                    {AppScreen::kCommandSwitchToMenu, true},
                    {AppScreen::kCommandAbout, true},
                    {AppScreen::kCommandChampions, true},
                    {kCommandOptions, true},
                    {kCommandExit, false}};
    // Only Start new game and Exit Game stay enabled; MF_BYCOMMAND finds each item by its id.
    for (const auto& e : expected)
        EXPECT_EQ((GetMenuState(menu, e.id, MF_BYCOMMAND) & MF_GRAYED) != 0, e.greyed) << e.id;
    DestroyMenu(menu);
}

TEST_F(SplashScreenTest, OnlyAFullRedrawDraws) {
    ASSERT_TRUE(showsThePicture()) << "drawn once whole when made";
    // Each value here leaves both checked pixels at the marker: a lone bit, partial sets such as
    // 0x7FFF and 0xFFFE, and 0x1FFFE, whose low 16 bits are 0xFFFE.
    for (uint32_t flags : {0x8000u, 0x0001u, 0x7FFFu, 0xFFFEu, 0x1FFFEu}) {
        fillBackBuffer(kMarker);
        splash.redraw(flags, 0);
        EXPECT_EQ(GetPixel(splash.backDC(), 100, 5), kMarker) << std::hex << flags;
        EXPECT_EQ(GetPixel(splash.backDC(), 120, 150), kMarker) << std::hex << flags;
    }
    // These draw the whole picture again: zero, the low 16 bits all set, and 0x1FFFF, so a set bit
    // above them does not stop the drawing.
    for (uint32_t flags : {0xFFFFu, 0u, 0x1FFFFu}) {
        fillBackBuffer(kMarker);
        splash.redraw(flags, 0);
        EXPECT_TRUE(showsThePicture()) << std::hex << flags;
    }
}

TEST_F(SplashScreenTest, TheWindowShowsThePictureOnBlack) {
    // Lets the window paint before the screenshot and the pixel reads.
    session.runUntilIdle();
    EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath("screens-splash.png")));
    POINT origin{0, 0};
    ClientToScreen(mainWindow, &origin);
    // session.pixel answers red in bits 16 to 23, green in 8 to 15 and blue in the low byte, so
    // black is 0; the client origin is moved into screen coordinates first.
    EXPECT_EQ(session.pixel(origin.x + 100, origin.y + 5), 0u);
    Bitmap picture;
    ASSERT_TRUE(picture.loadResource(SplashScreen::kSplashPictureId, instance()));
    MemoryDC dc(splash.backDC(), picture.handle());
    // COLORREF keeps red in its low byte, so the expected value below is rebuilt with red high to
    // match session.pixel.
    const COLORREF middle = GetPixel(dc.handle(), 120, 130);
    EXPECT_EQ(session.pixel(origin.x + layout.splashX + 120, origin.y + layout.splashY + 130),
              (uint32_t(GetRValue(middle)) << 16) | (uint32_t(GetGValue(middle)) << 8) | GetBValue(middle));
}

} // namespace
