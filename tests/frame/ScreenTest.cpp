// Screens: requests and ends, child controls, the background, and the common commands.

#include "ScreenTestSupport.h"

#include "data/Settings.h"
#include "toolkit/GdiObject.h"

namespace {

using frametest::Log;
using frametest::LoggingModel;
using frametest::LoggingScreen;
using frametest::ScreenTest;

// Background and prefill colours for the background test; they differ, so a fill shows in a single
// pixel.
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class Screens : public ScreenTest {
protected:
    // settings, log, model and screen are built before this body runs; members are destroyed in
    // reverse order, so screen goes before the model it was created with.
    Screens() {
        model.init(&settings, 0);
        screen.create(instance(), mainWindow, &model, &layout);
        model.setView(&screen);
    }

    // Sends WM_COMMAND with the id in wParam and lParam 0, and returns what onCommand returns.
    LRESULT command(WPARAM wParam) { return screen.onCommand(mainWindow, WM_COMMAND, wParam, 0); }

    struct Result {
        uint16_t result;
        uint16_t first;
        uint32_t second;
    };
    // screenResult returns the result and writes the two values through the pointers; it also
    // takes null pointers, as the end test shows.
    Result result() const {
        Result r{};
        r.result = screen.screenResult(&r.first, &r.second);
        return r;
    }

    Settings settings;
    Log log;
    LoggingModel model{"model", &log};
    LoggingScreen screen{"screen", &log};
};

TEST_F(Screens, OfTwoRequestsOnlyTheSecondIsTakenAndOnlyOnce) {
    // The second request overwrites the first, values included.
    screen.requestScreen(ScreenKind::Champions, 1, 2);
    screen.requestScreen(ScreenKind::About, 3, 0x40000);
    ScreenRequest taken{};
    ASSERT_TRUE(screen.takeRequest(&taken));
    EXPECT_EQ(taken.kind, ScreenKind::About);
    EXPECT_EQ(taken.firstValue, 3);
    EXPECT_EQ(taken.secondValue, 0x40000u);

    // Once taken, no request is left: takeRequest returns false and leaves the struct as it was.
    ScreenRequest untouched = makeScreenRequest(ScreenKind::Splash, 9, 9);
    EXPECT_FALSE(screen.takeRequest(&untouched));
    EXPECT_EQ(untouched.kind, ScreenKind::Splash);
    EXPECT_EQ(untouched.firstValue, 9);
}

TEST_F(Screens, AnEndTheScreenRefusesChangesNothingAndAnAcceptedOneCanBeReplaced) {
    screen.allowClose = FALSE;
    screen.endScreen(5, 6, 7);
    EXPECT_FALSE(screen.isClosed());
    EXPECT_EQ(result().result, 0);

    screen.allowClose = TRUE;
    screen.endScreen(5, 6, 7);
    // An accepted end is replaced whole by a later one, so screenResult gives 1226 with 1 and
    // 0x20000.
    screen.endScreen(1226, 1, 0x20000);
    EXPECT_TRUE(screen.isClosed());
    const Result r = result();
    EXPECT_EQ(r.result, 1226);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, 0x20000u);
    EXPECT_EQ(screen.screenResult(nullptr, nullptr), 1226);
}

TEST_F(Screens, TheCommonCommandsRequestOrEndAsTheirIdsSay) {
    struct Case {
        const char* what;
        WPARAM wParam;
        int32_t gamePass;
        bool requested;
        ScreenKind kind;
        uint16_t firstValue;
        uint16_t endedWith; // 0: still running
    };
    // About's first value is the low word of m_iGamePass, so 0x30002 gives 2; a notification code
    // in wParam's high word does not change the command; new game and switch to menu end the
    // screen with their id as the result.
    const Case cases[] = {
        {"about, game not won", 1208, 0, true, ScreenKind::About, 0, 0},
        {"about, game won", 1208, 1, true, ScreenKind::About, 1, 0},
        {"about, only the low word passes", 1208, 0x30002, true, ScreenKind::About, 2, 0},
        {"champions", 1202, 1, true, ScreenKind::Champions, 0, 0},
        {"champions with a notification code", MAKELONG(1202, 1), 0, true, ScreenKind::Champions, 0, 0},
        {"new game", 1201, 0, false, ScreenKind::MainMenu, 0, 1201},
        {"switch to menu", 1226, 0, false, ScreenKind::MainMenu, 0, 1226},
    };
    for (const Case& c : cases) {
        // Each case gets its own settings, model and screen, none of them logging, so no state
        // carries over from one case to the next.
        Settings caseSettings;
        caseSettings.m_iGamePass = c.gamePass;
        LoggingModel caseModel("model", nullptr);
        caseModel.init(&caseSettings, 0);
        LoggingScreen caseScreen("screen", nullptr);
        caseScreen.create(instance(), mainWindow, &caseModel, &layout);

        EXPECT_EQ(caseScreen.onCommand(mainWindow, WM_COMMAND, c.wParam, 0), 0) << c.what;
        ScreenRequest taken{};
        ASSERT_EQ(caseScreen.takeRequest(&taken), c.requested) << c.what;
        if (c.requested) {
            EXPECT_EQ(taken.kind, c.kind) << c.what;
            EXPECT_EQ(taken.firstValue, c.firstValue) << c.what;
            EXPECT_EQ(taken.secondValue, 0u) << c.what;
        }
        EXPECT_EQ(caseScreen.isClosed(), c.endedWith != 0) << c.what;
        EXPECT_EQ(caseScreen.screenResult(nullptr, nullptr), c.endedWith) << c.what;
    }
}

TEST_F(Screens, WithoutAModelAboutShowsTheOrdinaryTextAndNewGameIsIgnored) {
    LoggingScreen bare("bare", nullptr);
    // Created with a null model: About then passes 0 and new game does nothing, while switch to
    // menu still ends the screen.
    bare.create(instance(), mainWindow, nullptr, &layout);
    bare.onCommand(mainWindow, WM_COMMAND, 1208, 0);
    ScreenRequest taken{};
    ASSERT_TRUE(bare.takeRequest(&taken));
    EXPECT_EQ(taken.firstValue, 0);
    bare.onCommand(mainWindow, WM_COMMAND, 1201, 0);
    EXPECT_FALSE(bare.isClosed());
    bare.onCommand(mainWindow, WM_COMMAND, 1226, 0);
    EXPECT_TRUE(bare.isClosed());
}

TEST_F(Screens, ARefusedEndKeepsTheScreenRunning) {
    screen.allowClose = FALSE;
    for (WPARAM id : {1201, 1226}) {
        EXPECT_EQ(command(id), 0);
        EXPECT_FALSE(screen.isClosed()) << id;
    }
}

TEST_F(Screens, OtherCommandsGoToTheBufferedView) {
    // 62600 is not one of the common ids, so it is handed on and the buffered view's display mode
    // becomes 62600.
    EXPECT_EQ(command(62600), 0);
    EXPECT_EQ(screen.displayMode(), 62600);
    EXPECT_FALSE(screen.isClosed());
}

TEST_F(Screens, NewGameAndSwitchToMenuTravelDownOtherResultsOnlyRedraw) {
    struct Case {
        uint32_t result;
        uint16_t endedWith;
    };
    // 1201 and 1226 end the screen below with the same result and both values; 0x10000 | 1201 ends
    // it with 1201, only the low word counting; 1 and 1202 only bring the full repaint.
    const Case cases[] = {{1201, 1201}, {1226, 1226}, {0x10000 | 1201, 1201}, {1, 0}, {1202, 0}};
    for (const Case& c : cases) {
        // A fresh screen for each case, sharing the fixture's model, so the first paint seen is
        // the one onChildClosed caused.
        LoggingScreen below("below", nullptr);
        below.create(instance(), mainWindow, &model, &layout);
        below.onChildClosed(ScreenKind::Game, c.result, 4, 0x50000);
        ASSERT_FALSE(below.paints.empty()) << c.result;
        EXPECT_EQ(below.paints.front().flags, BufferedView::kPaintAll) << c.result;
        EXPECT_EQ(below.isClosed(), c.endedWith != 0) << c.result;
        uint16_t first = 0;
        uint32_t second = 0;
        EXPECT_EQ(below.screenResult(&first, &second), c.endedWith) << c.result;
        if (c.endedWith) {
            EXPECT_EQ(first, 4);
            EXPECT_EQ(second, 0x50000u);
        }
    }
}

TEST_F(Screens, ChildControlsHideWhenCoveredAndComeBackWithAFullRedraw) {
    HWND left = makeChild(0);
    HWND right = makeChild(20);
    screen.addChild(1, left);
    screen.addChild(2, right);

    // Suspending hides every child control; the paint list is then cleared, so exactly one
    // repaint, the one from the resume, is counted.
    screen.onSuspend(ScreenKind::About);
    EXPECT_FALSE(IsWindowVisible(left));
    EXPECT_FALSE(IsWindowVisible(right));

    screen.paints.clear();
    screen.onChildClosed(ScreenKind::About, 1, 0, 0);
    EXPECT_TRUE(IsWindowVisible(left));
    EXPECT_TRUE(IsWindowVisible(right));
    ASSERT_EQ(screen.paints.size(), 1u);
    EXPECT_EQ(screen.paints[0].flags, BufferedView::kPaintAll);
}

TEST_F(Screens, DestroyingTheChildrenDestroysTheirWindowsAndEmptiesTheList) {
    screen.destroyChildren(); // none yet: nothing happens
    EXPECT_EQ(screen.childCount(), 0);

    HWND left = makeChild(0);
    HWND right = makeChild(20);
    screen.addChild(1, left);
    screen.addChild(2, right);
    screen.destroyChildren();
    EXPECT_EQ(screen.childCount(), 0);
    EXPECT_FALSE(IsWindow(left));
    EXPECT_FALSE(IsWindow(right));
}

TEST_F(Screens, ADeletedScreenTakesItsChildWindowsWithIt) {
    HWND child = makeChild(0);
    {
        // Leaving the block destroys the screen, and with it the child window it was given.
        LoggingScreen shortLived("short", nullptr);
        shortLived.create(instance(), mainWindow, nullptr, &layout);
        shortLived.addChild(1, child);
    }
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Screens, OnlyTheBackgroundFlagFillsTheClientAreaAndInvalidatesIt) {
    screen.setBackground(BufferedView::SolidColour, kGreen);
    const RECT all{0, 0, kWidth, kHeight};
    GdiObject white(CreateSolidBrush(kWhite));
    // The back buffer is prefilled white and the window validated, so any later fill or
    // invalidation shows.
    FillRect(screen.backDC(), &all, static_cast<HBRUSH>(white.handle()));
    ValidateRect(mainWindow, nullptr);

    // 0x4000 does not include kBackgroundFlag, so neither the back buffer nor the update region
    // changes.
    screen.redraw(0x4000, 0);
    EXPECT_EQ(GetPixel(screen.backDC(), 100, 100), kWhite);
    EXPECT_FALSE(GetUpdateRect(mainWindow, nullptr, FALSE));

    // With the flag, the whole 240 by 295 back buffer is filled green and the full client area
    // invalidated.
    screen.redraw(Screen::kBackgroundFlag, 0);
    EXPECT_EQ(GetPixel(screen.backDC(), 0, 0), kGreen);
    EXPECT_EQ(GetPixel(screen.backDC(), kWidth - 1, kHeight - 1), kGreen);
    RECT dirty{};
    GetUpdateRect(mainWindow, &dirty, FALSE);
    EXPECT_EQ(dirty.right - dirty.left, kWidth);
    EXPECT_EQ(dirty.bottom - dirty.top, kHeight);
}

TEST_F(Screens, EveryFifthTimerCallIsOneSecondOfTheModel) {
    // Five calls make one model second and ten make two, and each call returns 0.
    for (int call = 0; call < 5; ++call)
        EXPECT_EQ(screen.onTimer(mainWindow, WM_TIMER, 12345, 0), 0);
    EXPECT_EQ(model.seconds(), 1u);
    for (int call = 0; call < 5; ++call)
        screen.onTimer(mainWindow, WM_TIMER, 12345, 0);
    EXPECT_EQ(model.seconds(), 2u);
}

} // namespace
