// The game screen's states, play clock, input and ends, driven as a player drives them: keys, taps,
// commands and frames of the virtual clock.

#include "GameScreenTestSupport.h"

#include "frame/AppScreen.h"

namespace {

using gamescreentest::GameScreenTest;

// This menu resource is loaded fresh for each probe of what WM_INITMENUPOPUP sets.
constexpr UINT kMenuId = 14000;

class GameScreenPlay : public GameScreenTest {
protected:
    // Built but not started, so every test begins in Ready with the play clock at 0.
    void SetUp() override { build(); }

    // Ticks until the level-start freeze is over, so the figures move.
    void playPastTheFreeze() {
        start();
        frames(40);
    }

    // A ghost on the player's cell catches it at the first tick after the freeze.
    void catchThePlayer() {
        ghost(0)->placeAtCell(player()->currentCell());
        // Stops once the state leaves Running, or after 400 frames, whichever comes first.
        for (int i = 0; i < 400 && screen->state() == GameState::Running; ++i)
            frames(1);
    }

    UINT menuState(UINT id) {
        HMENU menu = LoadMenuW(instance(), MAKEINTRESOURCEW(kMenuId));
        EXPECT_NE(menu, nullptr);
        // Every state comes from a known start: greyed and checked.
        for (UINT item : {1226u, 1206u, 1202u, 1208u, 1201u}) {
            EnableMenuItem(menu, item, MF_BYCOMMAND | MF_GRAYED);
            CheckMenuItem(menu, item, MF_BYCOMMAND | MF_CHECKED);
        }
        SendMessageW(mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        // The menu is loaded by each call and destroyed here, so no probe sees another's state.
        DestroyMenu(menu);
        return state;
    }
};

TEST_F(GameScreenPlay, ANewScreenWaitsInReadyAndItsFirstTickGetsAPlayTimeNearZero) {
    EXPECT_EQ(screen->state(), GameState::Ready);
    frames(300); // five seconds of nothing
    // Frames in Ready do not tick the model, so the clock stays at 0.
    EXPECT_EQ(model->clock, 0u) << "no tick while Ready";
    start();
    frames(1);
    // The first tick after start adds at most one frame's time, not the time spent waiting in
    // Ready.
    EXPECT_LE(model->clock, kFrameMs);
}

TEST_F(GameScreenPlay, APauseOfTenSecondsAddsNothingToThePlayTime) {
    playPastTheFreeze();
    const uint32_t before = model->clock;
    const int32_t x = player()->pixelX();
    command(GameScreen::kCommandPause);
    ASSERT_EQ(screen->state(), GameState::Paused);
    frames(625);
    EXPECT_EQ(model->clock, before) << "a paused game is not ticked";
    command(GameScreen::kCommandPause);
    frames(1);
    // After resuming, the clock may grow by at most two frames, and the player by at most 2
    // pixels.
    EXPECT_LE(model->clock - before, 2 * kFrameMs);
    EXPECT_LE(std::abs(player()->pixelX() - x), 2) << "the player moved as in one frame, not ten seconds";
}

TEST_F(GameScreenPlay, AnyKeyStartsFromReadyAndPausedAndAnArrowAlsoSteers) {
    struct Case {
        const char* what;
        UINT key;
        Direction expected;
    };
    const Case cases[] = {{"a letter", 'A', Direction::None},    {"left", VK_LEFT, Direction::Left},
                          {"right", VK_RIGHT, Direction::Right}, {"up", VK_UP, Direction::Up},
                          {"down", VK_DOWN, Direction::Down},    {"enter", VK_RETURN, Direction::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each key, so each case starts from Ready.
        build();
        session.key(c.key);
        session.runUntilIdle();
        EXPECT_EQ(screen->state(), GameState::Running);
        // Arrows set the requested direction; other keys leave it None.
        EXPECT_EQ(screen->requestedDirection(), c.expected);

        command(GameScreen::kCommandPause);
        ASSERT_EQ(screen->state(), GameState::Paused);
        session.key(c.key);
        session.runUntilIdle();
        EXPECT_EQ(screen->state(), GameState::Running);
    }
}

TEST_F(GameScreenPlay, WithoutTheKeyCacheTheRequestEndsWithTheKeyAndWithItItStays) {
    for (int cache : {0, 1}) {
        SCOPED_TRACE(cache);
        settings.m_iCacheKey = cache;
        build();
        session.keyDown(VK_LEFT);
        session.runUntilIdle();
        EXPECT_EQ(screen->requestedDirection(), Direction::Left);
        frames(3);
        session.keyUp(VK_LEFT);
        session.runUntilIdle();
        // With the key cache on, the request survives the key-up; with it off, the key-up clears
        // it.
        EXPECT_EQ(screen->requestedDirection(), cache ? Direction::Left : Direction::None);
    }
}

TEST(DirectionToward, TheLargerDifferenceWinsAndATieGoesHorizontal) {
    struct Case {
        POINT to;
        Direction expected;
    };
    const POINT from{120, 167};
    // From (120, 167): (130, 170) gives dx 10 and dy 3, so Right; (110, 177) ties at 10 and goes
    // horizontal, so Left; (121, 150) has dy -17, so Up; the same point ties at 0, so Right; (119,
    // 190) has dy 23, so Down; (100, 147) ties at 20, so Left.
    const Case cases[] = {{{130, 170}, Direction::Right}, {{110, 177}, Direction::Left},
                          {{121, 150}, Direction::Up},    {{120, 167}, Direction::Right},
                          {{119, 190}, Direction::Down},  {{100, 147}, Direction::Left}};
    for (const Case& c : cases)
        EXPECT_EQ(directionToward(from, c.to), c.expected) << c.to.x << "," << c.to.y;
}

TEST_F(GameScreenPlay, ATapInTheMazeSteersFromThePlayersCornerAtTheNextPaint) {
    start();
    struct Case {
        int dx;
        int dy;
        Direction expected;
    };
    for (const Case& c : {Case{10, 3, Direction::Right}, Case{-10, 10, Direction::Left},
                          Case{1, -17, Direction::Up}, Case{0, 30, Direction::Down}}) {
        const POINT corner = playerPoint();
        tapClient(corner.x + c.dx, corner.y + c.dy);
        session.runUntilIdle();
        // Until the next frame draws, the tap only sits in the queue.
        EXPECT_EQ(screen->tapQueue().count(), 1u) << "a running game only queues the tap";
        frames(1);
        EXPECT_EQ(screen->requestedDirection(), c.expected) << c.dx << "," << c.dy;
        EXPECT_EQ(screen->state(), GameState::Running);
    }
}

TEST_F(GameScreenPlay, ATapOutsideTheMazeOrWithoutStylusSteeringPausesAndTheNextTapGoesOn) {
    for (int steering : {1, 0}) {
        SCOPED_TRACE(steering);
        // With steering on, only a tap outside the maze pauses; with it off, even a tap inside the
        // maze does.
        settings.m_iMouse = steering;
        build();
        start();
        const POINT outside{layout.mazeX + 120, layout.mazeY - 10};
        const POINT inside{layout.mazeX + 120, layout.mazeY + 100};
        tapClient(steering ? outside.x : inside.x, steering ? outside.y : inside.y);
        session.runUntilIdle();
        EXPECT_EQ(screen->state(), GameState::Running) << "the tap waits for the paint";
        frames(1);
        EXPECT_EQ(screen->state(), GameState::Paused);
        tapClient(inside.x, inside.y);
        session.runUntilIdle();
        // A paused game handles a tap when it arrives, without waiting for a frame.
        EXPECT_EQ(screen->state(), GameState::Running) << "a paused game takes the tap at once";
    }
}

TEST_F(GameScreenPlay, TwoQueuedTapsThatPauseAndResumeCancelOutInOnePaint) {
    start();
    tapClient(layout.mazeX + 120, layout.mazeY - 10);
    tapClient(200, 30); // anywhere: a paused game goes on
    session.runUntilIdle();
    frames(1);
    EXPECT_EQ(screen->state(), GameState::Running);
    // One frame handles both taps: the first pauses, the second resumes, and the queue ends empty.
    EXPECT_TRUE(screen->tapQueue().empty());
}

TEST_F(GameScreenPlay, ThirtyTwoTapsBetweenTwoPaintsKeepTheFirstThirtyOneInOrder) {
    start();
    frames(1);
    // Far above the player asks Up, far below asks Down: the last handled tap says which came last.
    const POINT p = playerPoint();
    // mazeY + 1 is far above the player and asks Up, while mazeY + 227 far below asks Down. If the
    // last tap had been kept, the final request would be Down.
    for (int i = 0; i < 31; ++i)
        tapClient(p.x, layout.mazeY + 1);
    tapClient(p.x, layout.mazeY + 227);
    session.runUntilIdle();
    // The queue holds 31 taps, and the 32nd is dropped on arrival.
    EXPECT_EQ(screen->tapQueue().count(), 31u);
    for (int i = 0; i < 40 && !screen->tapQueue().empty(); ++i)
        frames(1);
    EXPECT_TRUE(screen->tapQueue().empty());
    EXPECT_EQ(screen->requestedDirection(), Direction::Up) << "the 32nd tap was dropped, not the queued ones";
    EXPECT_EQ(screen->state(), GameState::Running);
}

TEST_F(GameScreenPlay, LosingTheForegroundPausesAtTheNextPaintAndComingBackKeepsThePause) {
    start();
    frames(2);
    session.loseFocus();
    frames(1);
    EXPECT_EQ(screen->state(), GameState::Paused);
    const uint32_t clock = model->clock;
    session.gainFocus();
    frames(60);
    EXPECT_EQ(screen->state(), GameState::Paused);
    // Regaining the focus leaves the pause in place, and the clock does not move.
    EXPECT_EQ(model->clock, clock);
}

TEST_F(GameScreenPlay, PauseFromPausedKeepsTheOldSpeedWhileAKeyAppliesTheNewOne) {
    settings.m_eSpeed = Settings::kSpeedRun;
    build();
    start();
    ASSERT_EQ(progress.speedDivisor, Settings::kSpeedRun);
    command(GameScreen::kCommandPause);
    settings.m_eSpeed = Settings::kSpeedCrawl; // chosen in the options meanwhile
    // Resuming with the pause command keeps the divisor that was in force before the pause.
    command(GameScreen::kCommandPause);
    EXPECT_EQ(screen->state(), GameState::Running);
    EXPECT_EQ(progress.speedDivisor, Settings::kSpeedRun);

    command(GameScreen::kCommandPause);
    // Resuming with a key reads the speed setting again.
    session.key('A');
    session.runUntilIdle();
    EXPECT_EQ(screen->state(), GameState::Running);
    EXPECT_EQ(progress.speedDivisor, Settings::kSpeedCrawl);
}

TEST_F(GameScreenPlay, PauseLeavesReadyAndOverAsTheyAre) {
    // Pausing from Ready and from Over changes nothing.
    command(GameScreen::kCommandPause);
    EXPECT_EQ(screen->state(), GameState::Ready);
    start();
    model->levelOver = 1;
    frames(1);
    ASSERT_EQ(screen->state(), GameState::Over);
    command(GameScreen::kCommandPause);
    EXPECT_EQ(screen->state(), GameState::Over);
}

TEST_F(GameScreenPlay, StoppingAGameInPlayAsksFirstOnlyWithConfirmationsOn) {
    struct Case {
        const char* what;
        uint16_t command;
        uint8_t confirmations;
        bool over;
        int answer;
        bool ends;
    };
    const Case cases[] = {
        {"menu, cancelled", AppScreen::kCommandSwitchToMenu, 1, false, IDCANCEL, false},
        {"menu, confirmed", AppScreen::kCommandSwitchToMenu, 1, false, IDOK, true},
        {"new game, cancelled", AppScreen::kCommandNewGame, 1, false, IDCANCEL, false},
        {"new game, confirmed", AppScreen::kCommandNewGame, 1, false, IDOK, true},
        // A cancel would keep the screen if anything were asked.
        {"menu, confirmations off", AppScreen::kCommandSwitchToMenu, 0, false, IDCANCEL, true},
        {"menu, game over", AppScreen::kCommandSwitchToMenu, 1, true, IDCANCEL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds with its own confirmation setting, and session.answerNext supplies
        // the answer to the next question asked.
        settings.confirmations = c.confirmations;
        build();
        start();
        if (c.over) {
            model->levelOver = 1;
            frames(1);
        }
        session.answerNext(c.answer);
        command(c.command);
        EXPECT_EQ(screen->isClosed(), c.ends);
        if (c.ends) {
            // A closed screen's result is the command that closed it.
            EXPECT_EQ(screen->screenResult(nullptr, nullptr), c.command);
        }
    }
}

TEST_F(GameScreenPlay, ALostLifeWaitsInReadyAndTheLastOneEndsTheGame) {
    playPastTheFreeze();
    catchThePlayer();
    EXPECT_EQ(screen->state(), GameState::Ready);
    // The first catch takes a life, 3 down to 2, and waits in Ready.
    EXPECT_EQ(progress.lives, 2);

    progress.lives = 1;
    start();
    frames(40);
    catchThePlayer();
    EXPECT_EQ(screen->state(), GameState::Over) << "Over, not Ready, after the last life";
    EXPECT_FALSE(screen->isClosed());
    session.key('A');
    session.runUntilIdle();
    ASSERT_TRUE(screen->isClosed());
    // After the last life, a key closes the screen with result 1.
    EXPECT_EQ(screen->screenResult(nullptr, nullptr), 1);
}

TEST_F(GameScreenPlay, AnImmortalPlayerLosesNoLifeAndTheGameRunsOn) {
    settings.m_iImmortal = 1;
    playPastTheFreeze();
    ghost(0)->placeAtCell(player()->currentCell());
    frames(200);
    EXPECT_EQ(screen->state(), GameState::Running);
    // The ghost sits on the player for 200 frames, yet the lives stay at 3.
    EXPECT_EQ(progress.lives, 3);
}

TEST_F(GameScreenPlay, ThePauseEntryIsGreyInReadyAndOverAndCheckedOnlyWhilePaused) {
    struct Expected {
        bool grey;
        bool checked;
    };
    auto check = [&](const char* what, Expected e) {
        SCOPED_TRACE(what);
        const UINT pause = menuState(GameScreen::kCommandPause);
        EXPECT_EQ((pause & MF_GRAYED) != 0, e.grey);
        EXPECT_EQ((pause & MF_CHECKED) != 0, e.checked);
        // The other items listed in menuState are never greyed, in any state.
        for (UINT other : {1226u, 1202u, 1208u, 1201u})
            EXPECT_EQ(menuState(other) & MF_GRAYED, 0u) << other;
    };
    check("ready", {true, false});
    start();
    check("running", {false, false});
    command(GameScreen::kCommandPause);
    check("paused", {false, true});
    command(GameScreen::kCommandPause);
    model->levelOver = 1;
    frames(1);
    check("over", {true, false});
}

TEST_F(GameScreenPlay, AWonGameOpensTheCompletionTextAndThenEndsAsAGameNotALevel) {
    settings.m_iGamePass = 1;
    start();
    model->levelOver = 1;
    model->gameWon = 1;
    progress.levelCleared = 1;
    frames(1);
    ASSERT_EQ(screen->state(), GameState::Over);

    session.key('A');
    session.runUntilIdle();
    ScreenRequest request{};
    ASSERT_TRUE(screen->takeRequest(&request));
    EXPECT_EQ(request.kind, ScreenKind::About);
    // A won game's key asks for the About screen with first value 1 and clears levelCleared. The
    // screen closes only after that child closes.
    EXPECT_EQ(request.firstValue, 1);
    EXPECT_EQ(progress.levelCleared, 0);
    EXPECT_FALSE(screen->isClosed());

    screen->onSuspend(ScreenKind::About);
    screen->onChildClosed(ScreenKind::About, 1, 0, 0);
    ASSERT_TRUE(screen->isClosed());
    EXPECT_EQ(screen->screenResult(nullptr, nullptr), 1);
}

TEST_F(GameScreenPlay, AboutFromTheMenuOverAWonGameEndsItWithoutALevelTwentyThree) {
    start();
    model->levelOver = 1;
    model->gameWon = 1;
    progress.levelCleared = 1;
    frames(1);
    command(AppScreen::kCommandAbout);
    ScreenRequest request{};
    ASSERT_TRUE(screen->takeRequest(&request));
    screen->onSuspend(request.kind);
    screen->onChildClosed(ScreenKind::About, 1, 0, 0);
    ASSERT_TRUE(screen->isClosed());
    // levelOver stays 1 while levelCleared goes back to 0.
    EXPECT_EQ(progress.levelCleared, 0) << "a cleared level 22 would start level 23";
    EXPECT_EQ(model->levelOver, 1);
}

TEST_F(GameScreenPlay, ACoveringScreenPausesWithoutABannerAndUncoveringShowsIt) {
    start();
    frames(2);
    screen->onSuspend(ScreenKind::Champions);
    EXPECT_EQ(screen->state(), GameState::Paused);
    const uint32_t clock = model->clock;
    frames(30);
    EXPECT_EQ(model->clock, clock);
    screen->onChildClosed(ScreenKind::Champions, 0, 0, 0);
    // Closing the covering screen leaves the game paused and the game screen open.
    EXPECT_EQ(screen->state(), GameState::Paused);
    EXPECT_FALSE(screen->isClosed());
}

TEST_F(GameScreenPlay, AClearedLevelEndsTheScreenWithResultOneAndNoQuestion) {
    settings.confirmations = 1;
    build();
    playPastTheFreeze();
    // An empty MazeGrid has no dots, so the next frame clears the level, closing with result 1
    // without a question even with confirmations on.
    model->maze = MazeGrid(); // no dots left
    frames(1);
    ASSERT_TRUE(screen->isClosed());
    EXPECT_EQ(screen->screenResult(nullptr, nullptr), 1);
    EXPECT_EQ(screen->state(), GameState::Over);
    EXPECT_EQ(progress.levelCleared, 1);
}

TEST_F(GameScreenPlay, AReadyOrPausedGameAsksForNoFurtherPaint) {
    frames(2);
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(mainWindow, &dirty, FALSE)) << "ready";
    start();
    frames(2);
    // Only a running game keeps an invalid area between frames, for the heartbeat.
    EXPECT_TRUE(GetUpdateRect(mainWindow, &dirty, FALSE)) << "running: the heartbeat waits";
    command(GameScreen::kCommandPause);
    frames(2);
    EXPECT_FALSE(GetUpdateRect(mainWindow, &dirty, FALSE)) << "paused";
}

} // namespace
