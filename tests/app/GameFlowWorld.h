#pragma once
// The whole program in the test's process: the application with its own screen factory on a headless
// window system, with a settings folder of its own, run as its loop runs it (a step of the screen
// stack after every message) while the virtual clock moves on frame by frame. Helpers act as a player
// would: taps on the screens' buttons, keys, menu entries.

#include "app/App.h"
#include "data/ChampionsList.h"
#include "data/RecordsTable.h"
#include "data/RegistryValue.h"
#include "data/Settings.h"
#include "frame/ScreenLayout.h"
#include "game/GameModel.h"
#include "game/GhostActor.h"
#include "game/PlayerActor.h"
#include "platform/drivers/HeadlessSession.h"
#include "platform/platform.h"
#include "registry/RegistryStore.h"
#include "screens/AboutScreen.h"
#include "screens/ChampionsScreen.h"
#include "screens/GameScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/SplashScreen.h"
#include "support/ScratchHome.h"
#include "support/TestOutput.h"
#include "window/WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace flowtest {

// The program's application; it notes the level of every game screen its factory builds, and deletes
// the pairs still current or stacked at its end (the program leaves them to the end of the process),
// so that the leak checker sees only real leaks.
class FlowApp : public App {
public:
    ~FlowApp() override {
        delete screen_;
        delete model_;
        for (int32_t i = 0; i < screenStack().depth(); ++i) {
            delete screenStack().pairAt(i)->screen;
            delete screenStack().pairAt(i)->model;
        }
    }

    void createScreen(ScreenKind kind) override {
        App::createScreen(kind);
        if (!screen())
            return;
        built.push_back(kind);
        if (kind == ScreenKind::Game)
            gameLevels.push_back(game()->gameModel()->level);
    }

    int builtCount(ScreenKind kind) const { return int(std::count(built.begin(), built.end(), kind)); }

    template <typename S> S* current() const { return dynamic_cast<S*>(screen()); }
    GameScreen* game() const { return current<GameScreen>(); }
    GameModel* gameModel() const { return game() ? game()->gameModel() : nullptr; }

    // The kind of every screen built and the level of every game screen, in order.
    std::vector<ScreenKind> built;
    std::vector<int> gameLevels;
};

class FlowWorld {
public:
    static constexpr uint32_t kFrameMs = platform::HeadlessDriver::kFrameMs;
    static constexpr int kMessageLimit = platform::HeadlessSession::kMessageLimit;

    FlowWorld() {
        EXPECT_NE(loadGameKey(gameKey), nullptr);
        session.startShell();
        layout.init();
        defaultChampionsList(&championsList);
        // A player who has started the game before, so the troubleshooter stays shut, and who wants no
        // questions unless a test asks for them.
        settings.launchCount = 1;
        settings.confirmations = 0;
    }

    // The settings are stored first and read back by the program, as a player's stored settings are.
    void start() {
        ASSERT_EQ(settings.save(gameKey), ERROR_SUCCESS);
        app->create(&layout, &championsList, &settings, nullptr);
        ASSERT_NE(app->handle(), nullptr);
        app->startup();
        pump();
    }

    // Every message due now, each followed by a step of the screen stack, as the program's loop runs
    // them. False once the quit message has come.
    bool pump() {
        MSG msg;
        for (int count = 0; count < kMessageLimit; ++count) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                return true;
            if (msg.message == WM_QUIT) {
                quit = true;
                return false;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            app->processScreenStack();
        }
        ADD_FAILURE() << "a window keeps posting to itself";
        return false;
    }

    // Moves the clock on by ms, with the paints and timers at the times they fall due.
    void advance(uint32_t ms) {
        auto& windows = platform::windowManager();
        platform::VirtualClock& clock = session.driver().virtualClock();
        const uint64_t target = windows.pacer().now() + ms;
        pump();
        for (;;) {
            const std::optional<uint64_t> next = windows.pump().nextDeadline();
            if (!next || *next > target)
                break;
            clock.setTickCount(static_cast<uint32_t>(*next));
            pump();
        }
        clock.setTickCount(static_cast<uint32_t>(target));
        pump();
    }
    void frames(int count) { advance(static_cast<uint32_t>(count) * kFrameMs); }

    // Runs frame after frame until done() holds; false when it did not within the limit.
    template <typename Done> bool playUntil(Done done, int frameLimit) {
        for (int i = 0; i < frameLimit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    void tapWindow(HWND window) {
        ASSERT_TRUE(session.tapWindow(window));
        frames(1);
    }
    void key(UINT vk) {
        session.key(vk);
        frames(1);
    }
    void chooseMenu(const std::u16string& path) {
        std::string error;
        EXPECT_TRUE(session.chooseMenu(path, &error)) << error;
        frames(1);
    }

    // A tap on the splash screen, then the main menu's start button: level 1 waits in Ready.
    void openMainMenu() {
        ASSERT_NE(app->current<SplashScreen>(), nullptr);
        RECT client{};
        GetClientRect(app->handle(), &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(app->handle(), &middle);
        session.tap(middle.x, middle.y);
        frames(2);
        ASSERT_NE(app->current<MainMenuScreen>(), nullptr);
    }
    void startNewGame() {
        auto* menu = app->current<MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        tapWindow(menu->button(0).handle());
        ASSERT_NE(app->game(), nullptr);
        ASSERT_EQ(app->game()->state(), GameState::Ready);
    }

    // From Ready to Running, past the level-start freeze, so the figures move.
    void playPastTheFreeze() {
        key(VK_SPACE);
        ASSERT_EQ(app->game()->state(), GameState::Running);
        frames(40);
    }
    // A ghost on the player's cell catches it: the game waits in Ready again, or shows its end.
    void catchThePlayer() {
        GameModel* model = app->gameModel();
        ASSERT_NE(model, nullptr);
        static_cast<GhostActor*>(model->actorAt(1))->placeAtCell(model->findPlayer()->currentCell());
        ASSERT_TRUE(playUntil([&] { return app->game()->state() != GameState::Running; }, 400));
    }
    // Every dot eaten at once: the level ends at its next tick, and the flow goes on from there.
    void clearTheLevel() {
        GameScreen* level = app->game();
        ASSERT_NE(level, nullptr);
        if (level->state() != GameState::Running)
            key(VK_SPACE);
        MazeGrid& maze = level->gameModel()->maze;
        for (int x = 0; x < MazeGrid::kWidth; ++x)
            for (int y = 0; y < MazeGrid::kHeight; ++y)
                maze.take(x, y);
        // The next level's screen may well reuse the memory of this one: it is told by the count.
        const int built = app->builtCount(ScreenKind::Game);
        ASSERT_TRUE(playUntil(
            [&] {
                return app->builtCount(ScreenKind::Game) > built ||
                       (app->game() && app->game()->state() == GameState::Over);
            },
            200));
    }

    // The menu's Exit, the end of the loop, the shut-down and the application's end, as the program
    // runs them; then the store is read again, as the next run would see it.
    void exitProgram() {
        PostMessageW(app->handle(), WM_COMMAND, FrameWindow::kCommandExit, 0);
        for (int i = 0; i < 100 && pump(); ++i)
            frames(1);
        ASSERT_TRUE(quit);
        app->shutdown();
        app.reset();
        platform::registryReload();
    }

    std::u16string nameInRow(const RecordsTable& table, int32_t row) const {
        WCHAR name[RecordsTable::kNameUnits] = {};
        table.cellText(row, table.columnIndex(RecordsTable::kNameColumn), name, RecordsTable::kNameUnits);
        return name;
    }
    int32_t valueInRow(const RecordsTable& table, int32_t row, LPCWSTR column) const {
        int32_t value = -1;
        table.intCell(row, table.columnIndex(column), &value);
        return value;
    }

    bool saveScreenshot(const std::string& name) const {
        return session.saveScreenshot(testsupport::outputPath(name));
    }

private:
    // Before everything that may store or keep a file there, so that it all ends while they are there.
    testsupport::ScratchHome home_;
    testsupport::ScratchDirectory runtime_;
    testsupport::ScopedVariable runtimeVariable_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};

public:
    WCHAR gameKey[kResStringSize] = {};
    platform::HeadlessSession session;
    ScreenLayout layout;
    ChampionsList championsList;
    Settings settings;
    std::unique_ptr<FlowApp> app = std::make_unique<FlowApp>();
    bool quit = false;
};

} // namespace flowtest
