// The application's loop: one step of the screen stack after every message it dispatches.

#include "frame/FrameTestSupport.h"

namespace {

using frametest::AppTest;
using frametest::Log;
using frametest::TestApp;

TEST_F(AppTest, ARequestMadeForOneMessageIsCarriedOutBeforeTheNext) {
    TestApp app(&log);
    start(app);
    // Both messages are queued at once. The log shows the switch to Champions finished before the
    // key, and the key reached the new screen.
    whenWaiting({[&] {
        PostMessageW(app.handle(), WM_COMMAND, AppScreen::kCommandChampions, 0);
        PostMessageW(app.handle(), WM_KEYDOWN, 'A', 0);
    }});
    // Drops what the start logged, so only this run's lines are compared.
    log.clear();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(log, (Log{"Splash command 1202", "Splash suspend 2", "Splash model save", "create Champions",
                        "Champions start 3 0 0", "Champions key 65"}));
    app.shutdown();
}

TEST_F(AppTest, TheLastScreenEndingEndsTheRunWithoutClosingTheWindow) {
    TestApp app(&log);
    start(app);
    // The splash is the only screen, so ending it empties the stack and run() returns 0.
    whenWaiting({[&] { PostMessageW(app.handle(), WM_COMMAND, AppScreen::kCommandSwitchToMenu, 0); }});
    log.clear();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(log, (Log{"Splash command 1226", "Splash deleted", "Splash model deleted"}));
    EXPECT_EQ(app.screen(), nullptr);
    EXPECT_TRUE(IsWindow(app.handle())) << "the quit came from the stack, not from a close";
    app.shutdown();
    DestroyWindow(app.handle());
}

TEST_F(AppTest, NewGameAndSwitchToMenuTravelDownToTheMainMenuOnePaintAtATime) {
    for (uint16_t result : {AppScreen::kCommandNewGame, AppScreen::kCommandSwitchToMenu}) {
        SCOPED_TRACE(result);
        log.clear();
        TestApp app(&log);
        start(app);
        // From the bottom the stack is splash, MainMenu, Champions, About; the command is sent
        // while About is on top.
        for (ScreenKind kind : {ScreenKind::MainMenu, ScreenKind::Champions, ScreenKind::About})
            app.cover(kind);
        whenWaiting({[&] { PostMessageW(app.handle(), WM_COMMAND, result, 0); }});
        log.clear();
        app.run();

        const std::string r = std::to_string(result);
        // Each screen ends in its own step. Its parent then reloads its model, hears childClosed
        // with the result, and the app hears the same, before the parent ends in turn.
        EXPECT_EQ(log,
                  (Log{"About command " + r, "About deleted", "About model deleted", "Champions model load",
                       "Champions childClosed 4 " + r + " 0 0", "app closed 4 " + r + " 0 0",
                       "Champions deleted", "Champions model deleted", "MainMenu model load",
                       "MainMenu childClosed 2 " + r + " 0 0", "app closed 2 " + r + " 0 0"}));
        // The descent stops at MainMenu, which stays on top.
        ASSERT_NE(app.screen(), nullptr);
        EXPECT_EQ(app.screen()->kind(), ScreenKind::MainMenu);
        EXPECT_EQ(app.screenStack().depth(), 1) << "the splash screen stays at the bottom";
        app.shutdown();
    }
}

} // namespace
