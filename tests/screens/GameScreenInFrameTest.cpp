// The game screen inside the application's frame: the menu bar's pop-up greys and checks its Pause
// entry, the entry pauses, the completion text over a won game ends the game through the stack, and a
// held key counts once.

#include "frame/FrameTestSupport.h"

#include "game/GameModel.h"
#include "screens/GameScreen.h"

#include <functional>

namespace {

using frametest::AppTest;
using frametest::Log;
using frametest::TestApp;

// The application with the real game screen for the game and logging screens for every other kind.
class GameApp : public TestApp {
public:
    using TestApp::TestApp;

    void createScreen(ScreenKind kind) override {
        if (kind != ScreenKind::Game)
            return TestApp::createScreen(kind);
        HINSTANCE resources = GetModuleHandleW(nullptr);
        auto* model = new GameModel;
        model->init(settings(), &progress(), recordsTable(), resources, soundPlayer());
        auto* screen = new GameScreen;
        screen->create(resources, handle(), model, layout());
        screen->setKind(kind);
        model->setView(screen);
        screen_ = screen;
        model_ = model;
    }

    GameScreen* game() const { return dynamic_cast<GameScreen*>(screen()); }
};

class GameScreenInFrame : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        start(app);
        app.cover(ScreenKind::Game);
        ASSERT_NE(app.game(), nullptr);
        session.runUntilIdle();
    }
    void TearDown() override {
        app.shutdown();
        AppTest::TearDown();
    }

    // One message at a time with a step of the stack after it, as the application's loop runs them.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            session.runUntilIdle();
            app.processScreenStack();
        }
    }

    GameApp app{&log};
};

TEST_F(GameScreenInFrame, ThePauseEntryIsGreyUntilTheGameRunsAndThenPausesAndGoesOn) {
    std::string error;
    EXPECT_FALSE(session.chooseMenu(u"Game/Pause", &error)) << "grey while Ready";
    EXPECT_EQ(app.game()->state(), GameState::Ready);

    session.key(VK_LEFT);
    settle();
    ASSERT_EQ(app.game()->state(), GameState::Running);
    ASSERT_TRUE(session.chooseMenu(u"Game/Pause", &error)) << error;
    EXPECT_EQ(app.game()->state(), GameState::Paused);
    ASSERT_TRUE(session.chooseMenu(u"Game/Pause", &error)) << error;
    EXPECT_EQ(app.game()->state(), GameState::Running);
}

TEST_F(GameScreenInFrame, TheCompletionTextOverAWonGameEndsTheGameNotTheLevel) {
    session.key(VK_LEFT);
    settle();
    GameScreen* game = app.game();
    auto* model = game->gameModel();
    model->levelOver = 1;
    model->gameWon = 1;
    app.progress().levelCleared = 1;
    session.frames(1);
    ASSERT_EQ(game->state(), GameState::Over);

    session.key('A');
    settle();
    ASSERT_EQ(app.screen()->kind(), ScreenKind::About);
    log.clear();
    // The about screen ends; whatever its result, the game over below it ends too.
    PostMessageW(app.handle(), WM_COMMAND, AppScreen::kCommandSwitchToMenu, 0);
    settle();
    EXPECT_EQ(app.progress().levelCleared, 0);
    ASSERT_NE(app.screen(), nullptr);
    EXPECT_EQ(app.screen()->kind(), ScreenKind::Splash);
    EXPECT_NE(std::find(log.begin(), log.end(), "app closed 1 1 0 0"), log.end()) << "the game ended with 1";
}

// The screen takes one key-down per press: the repeats of an arrow held since the game ran neither end
// the game-over banner nor go on from a pause; the next press does.
TEST_F(GameScreenInFrame, AHeldArrowDoesNotEndTheGameOverOrThePauseAndAFreshPressDoes) {
    struct Case {
        const char* name;
        std::function<void(GameScreen*)> stop;
        GameState stopped;
    };
    const Case cases[] = {
        {"game over",
         [this](GameScreen* game) {
             game->gameModel()->levelOver = 1;
             session.frames(1);
         },
         GameState::Over},
        {"paused",
         [this](GameScreen*) { PostMessageW(app.handle(), WM_COMMAND, AppScreen::kCommandPause, 0); },
         GameState::Paused},
    };
    for (const Case& c : cases) {
        if (!app.game()) {
            app.cover(ScreenKind::Game);
            settle();
        }
        GameScreen* game = app.game();
        ASSERT_NE(game, nullptr) << c.name;
        session.keyDown(VK_LEFT);
        settle();
        ASSERT_EQ(game->state(), GameState::Running) << c.name;
        c.stop(game);
        settle();
        ASSERT_EQ(game->state(), c.stopped) << c.name;

        ASSERT_TRUE(session.advance(2000));
        settle();
        ASSERT_EQ(app.game(), game) << c.name;
        EXPECT_EQ(game->state(), c.stopped) << c.name;

        session.keyUp(VK_LEFT);
        session.key(VK_LEFT);
        settle();
        if (c.stopped == GameState::Over)
            EXPECT_EQ(app.game(), nullptr) << c.name << ": the screen ended";
        else
            EXPECT_EQ(game->state(), GameState::Running) << c.name;
    }
}

} // namespace
