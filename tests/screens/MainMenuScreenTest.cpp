// The main menu: its button column, "Start new game" turned into a request for the game (given here
// or travelling back down), "Switch to Menu" stopped here, and the buttons and ticker that go while
// another screen covers the menu and come back, the ticker from its first page, when it is uncovered.

#include "ScreensTestSupport.h"

namespace {

using screentest::CountingMainMenu;
using screentest::Log;
using screentest::ScreensTest;

// Tests of the main menu on the headless app that ScreensTest builds. Each test first opens the
// menu over the splash screen, then drives it with commands, taps and elapsed time, and checks
// windows, pixels, timers and the stack's log. expectShown and expectCovered set out the two
// states the menu moves between. runTicker moves the ticker past its first page beforehand, so
// that expectShown's page check proves a restart rather than a ticker that never moved. menu()
// also finds the menu when it lies below the top of the stack, which the covering tests rely on.
constexpr LPCWSTR kTickerClass = HintBox::kClassName;

class MainMenuTest : public ScreensTest {
protected:
    // Needs the menu on top of the stack; a failed ASSERT leaves only this helper, so the calling
    // test goes on.
    void expectShown(const char* when) {
        SCOPED_TRACE(when);
        CountingMainMenu* shown = current<CountingMainMenu>();
        ASSERT_NE(shown, nullptr) << "the main menu is not the current screen";
        for (int i = 0; i < MainMenuScreen::kButtonCount; ++i)
            EXPECT_TRUE(IsWindowVisible(shown->button(i).handle())) << "button " << i;
        ASSERT_NE(shown->ticker(), nullptr);
        // Counting the windows by class also catches a second ticker left behind by an earlier
        // start.
        EXPECT_EQ(windowsOfClass(kTickerClass), 1);
        EXPECT_EQ(shown->ticker()->page(), 0) << "the ticker starts again at its first page";
        EXPECT_EQ(shown->ticker()->state(), HintBoxState::Showing);
    }

    void expectCovered(const char* when) {
        SCOPED_TRACE(when);
        CountingMainMenu* below = menu();
        ASSERT_NE(below, nullptr);
        EXPECT_NE(app.screen(), below);
        for (int i = 0; i < MainMenuScreen::kButtonCount; ++i)
            EXPECT_FALSE(IsWindowVisible(below->button(i).handle())) << "button " << i;
        // Covered means the ticker object is gone, not merely hidden.
        EXPECT_EQ(below->ticker(), nullptr);
        EXPECT_EQ(windowsOfClass(kTickerClass), 0) << "no ticker window while covered";
    }

    static bool tickerTimerExists() {
        // Asks for any timer with the ticker's id that is due at any time up to UINT64_MAX, so
        // every pending ticker timer counts, whenever it would fire.
        return platform::windowManager()
            .timers()
            .due(UINT64_MAX, [](const platform::Timer& t) { return t.id == HintBox::kTimerId; })
            .has_value();
    }

    // Lets the ticker run on past its first page: a second's stand, then 35 moves, one every other tick.
    void runTicker() {
        // That is 1000 ms of standing, plus 70 timer periods for 35 moves at two ticks each, plus
        // 500 ms of margin.
        ASSERT_TRUE(session.advance(1000 + 35 * 2 * HintBox::kTimerMs + 500));
        ASSERT_NE(menu()->ticker(), nullptr);
        ASSERT_GT(menu()->ticker()->page(), 0) << "the ticker did not move on";
    }
};

TEST_F(MainMenuTest, FiveButtonsStandInAColumnEachWithItsCommand) {
    openMainMenu();
    CountingMainMenu* shown = current<CountingMainMenu>();
    ASSERT_NE(shown, nullptr);
    // The command ids in column order; button 1 carries 1202, the one the next test taps to open
    // the champions screen.
    const uint16_t commands[] = {1201, 1202, 61834, 1208, 61833};
    for (int i = 0; i < MainMenuScreen::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        const BitmapButton& button = shown->button(i);
        ASSERT_NE(button.handle(), nullptr);
        RECT box{};
        GetWindowRect(button.handle(), &box);
        EXPECT_EQ(box.left, 30);
        // Each button is 30 high and starts 30 below the one before, so the column is packed: tops
        // at 105, 135, 165, 195 and 225, the last ending at 255.
        EXPECT_EQ(box.top, 105 + 30 * i);
        EXPECT_EQ(box.right - box.left, 180);
        EXPECT_EQ(box.bottom - box.top, 30);
        EXPECT_EQ(button.commandId(), commands[i]);
        EXPECT_TRUE(IsWindowVisible(button.handle()));
    }
    // No child is counted beyond the five buttons.
    EXPECT_EQ(shown->childCount(), MainMenuScreen::kButtonCount);
}

TEST_F(MainMenuTest, TappingAButtonGivesItsCommandToTheScreen) {
    openMainMenu();
    tapOn(current<CountingMainMenu>()->button(1).handle());
    EXPECT_EQ(app.count(AppScreen::kCommandChampions), 1);
    ASSERT_NE(current<ChampionsScreen>(), nullptr) << "the records button opens the champions screen";
}

TEST_F(MainMenuTest, TheTickerRunsTheEightPagesOfItsTextsInItsBox) {
    openMainMenu();
    HintBox* ticker = current<CountingMainMenu>()->ticker();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->pageCount(), 8);
    EXPECT_EQ(ticker->mode(), HintBoxMode::ScrollLeft);
    EXPECT_EQ(ticker->repeats(), HintBox::kRepeatForever);
    RECT box{};
    GetWindowRect(ticker->handle(), &box);
    EXPECT_EQ(box.left, 35);
    EXPECT_EQ(box.top, 270);
    EXPECT_EQ(box.right, 35 + 170);
    EXPECT_EQ(box.bottom, 270 + 12);
    // The first page shows at once: its text stands in the middle of the box.
    const RECT ink = inkBox(RECT{35, 270, 205, 282}, kDarkBlue);
    EXPECT_LT(ink.left, ink.right) << "the first page shows no text";
    EXPECT_NEAR((ink.left + ink.right) / 2, 120, 3);
}

TEST_F(MainMenuTest, TapsOutsideTheButtonsAndOnTheTickerDoNothing) {
    openMainMenu();
    const int starts = menu()->tickerStarts;
    const std::vector<uint16_t> commands = app.commands;
    // The first tap is left of the buttons, which start at x 30; the second lands inside the
    // ticker's box.
    session.tap(5, 290);
    session.tap(120, 276);
    settle();
    EXPECT_EQ(app.commands, commands);
    // The streamed message is only evaluated when the check fails, so log.front() is read only on
    // a non-empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_NE(current<CountingMainMenu>(), nullptr);
    EXPECT_EQ(menu()->tickerStarts, starts);
}

TEST_F(MainMenuTest, StartNewGameAsksForTheGameWhichCoversTheMenu) {
    openMainMenu();
    command(AppScreen::kCommandNewGame);
    ASSERT_NE(app.screen(), nullptr);
    EXPECT_EQ(app.screen()->kind(), ScreenKind::Game);
    expectCovered("under the game");
}

TEST_F(MainMenuTest, StartNewGameWithoutAModelAsksForNothing) {
    openMainMenu();
    // A menu made with a null model, aside from the stack, so that its own request can be read
    // directly.
    MainMenuScreen alone;
    alone.create(app.instance(), app.handle(), nullptr, app.layout(), app.settings());
    alone.onCommand(app.handle(), WM_COMMAND, AppScreen::kCommandNewGame, 0);
    ScreenRequest request{};
    EXPECT_FALSE(alone.takeRequest(&request));
}

TEST_F(MainMenuTest, SwitchToMenuOnTheMenuChangesNothing) {
    openMainMenu();
    HintBox* ticker = menu()->ticker();
    command(AppScreen::kCommandSwitchToMenu);
    EXPECT_FALSE(menu()->isClosed());
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(menu()->ticker(), ticker) << "the ticker runs on";
    expectShown("after Switch to Menu on the menu");
}

TEST_F(MainMenuTest, SwitchToMenuFromAnyDepthComesBackWithButtonsAndTheTickerAtItsFirstPage) {
    openMainMenu();
    runTicker();
    command(AppScreen::kCommandChampions);
    command(AppScreen::kCommandAbout);
    ASSERT_NE(current<AboutScreen>(), nullptr);
    expectCovered("two screens up");
    const int starts = menu()->tickerStarts;
    log.clear();

    command(AppScreen::kCommandSwitchToMenu);
    // The screens above close one at a time from the top; each close passes the same command down,
    // and the screen below loads its model and closes in turn, until the menu.
    EXPECT_EQ(log, (Log{"About model deleted", "Champions model load", "app closed 4 1226 0 0",
                        "Champions model deleted", "MainMenu model load", "app closed 2 1226 0 0"}));
    // Exactly one restart, made when the menu is uncovered.
    EXPECT_EQ(menu()->tickerStarts, starts + 1);
    EXPECT_FALSE(menu()->isClosed()) << "the menu stops the travel";
    expectShown("after Switch to Menu");
}

TEST_F(MainMenuTest, StartNewGameFromTheGameGivesANewGameWithoutShowingTheMenu) {
    openMainMenu();
    command(AppScreen::kCommandNewGame);
    ASSERT_EQ(app.screen()->kind(), ScreenKind::Game);
    const int starts = menu()->tickerStarts;
    log.clear();

    command(AppScreen::kCommandNewGame);
    EXPECT_EQ(log, (Log{"Game command 1201", "Game deleted", "Game model deleted", "MainMenu model load",
                        "app closed 1 1201 0 0", "MainMenu model save", "create Game", "Game start 1 0 0"}));
    ASSERT_NE(app.screen(), nullptr);
    EXPECT_EQ(app.screen()->kind(), ScreenKind::Game);
    EXPECT_EQ(menu()->tickerStarts, starts) << "no ticker between the two games";
    expectCovered("under the new game");
}

TEST_F(MainMenuTest, WhileCoveredTheButtonsAreHiddenAndNoTickerExistsUntilTheScreenAboveCloses) {
    struct Case {
        uint16_t opens;
        ScreenKind kind;
    };
    const Case cases[] = {{AppScreen::kCommandChampions, ScreenKind::Champions},
                          {AppScreen::kCommandAbout, ScreenKind::About}};
    openMainMenu();
    for (const Case& c : cases) {
        // The kind as an integer, the form the log uses after "app closed".
        const std::string kind = std::to_string(int(c.kind));
        SCOPED_TRACE(kind);
        runTicker();
        command(c.opens);
        expectCovered("covered");
        // The ticker's timer must go with its window, not merely be left unanswered.
        EXPECT_FALSE(tickerTimerExists()) << "a ticker timer ticks on under the screen above";
        log.clear();
        command(kCommandOk);
        ASSERT_FALSE(log.empty());
        // Ok closes the screen above with result 1.
        EXPECT_EQ(log.back(), "app closed " + kind + " 1 0 0");
        expectShown("uncovered");
        EXPECT_TRUE(tickerTimerExists());
    }
}

} // namespace
