#pragma once
// A player for whole runs of the program: once a frame it looks at the screen in front of it and does
// what a player would there. It taps past the splash screen, starts a new game from the main menu,
// starts each level and steers toward the nearest dot with the arrow keys, ends a finished game with a
// key, closes the completion page and the champions with their OK buttons, and types a name into the
// name prompt.

#include "GameFlowWorld.h"

#include "game/DotSeeker.h"

#include <functional>
#include <string>

namespace flowtest {

class ScriptedPlayer {
public:
    // The arrow key that asks for a direction.
    static UINT keyFor(Direction way) {
        switch (way) {
        case Direction::Left:
            return VK_LEFT;
        case Direction::Up:
            return VK_UP;
        case Direction::Down:
            return VK_DOWN;
        default:
            return VK_RIGHT;
        }
    }

    ScriptedPlayer(FlowWorld& world, std::u16string name) : world_(world), name_(std::move(name)) {
        // The prompt runs a loop of its own: when it waits with nothing due, the name goes in.
        platform::HeadlessSession& session = world_.session;
        session.driver().setWaitHandler(
            [this, &session](platform::InputSink& sink, std::optional<uint32_t> deadline) {
                platform::VirtualClock& clock = session.driver().virtualClock();
                if (deadline && *deadline - clock.tickCount() <= FlowWorld::kFrameMs) {
                    clock.setTickCount(*deadline);
                    return;
                }
                HWND dialog = session.topDialog();
                if (!dialog || dialog == answered_) {
                    ADD_FAILURE() << "the program waits for an answer nobody gives";
                    session.driver().endRun(sink);
                    return;
                }
                answered_ = dialog;
                ++prompts;
                if (onPrompt)
                    onPrompt();
                session.type(name_);
                session.key(VK_RETURN);
            });
    }

    // What the player does in this frame.
    void act() {
        FlowApp& app = *world_.app;
        if (auto* game = world_.app->game()) {
            playLevel(*game);
        } else if (world_.app->current<SplashScreen>()) {
            RECT client{};
            GetClientRect(app.handle(), &client);
            POINT middle{client.right / 2, client.bottom / 2};
            ClientToScreen(app.handle(), &middle);
            world_.session.tap(middle.x, middle.y);
        } else if (auto* menu = world_.app->current<MainMenuScreen>()) {
            if (startsGames)
                tap(menu->button(0).handle());
        } else if (auto* page = world_.app->current<AboutScreen>()) {
            const int pages = app.builtCount(ScreenKind::About);
            if (pages != seenPages_ && page->showsCompletion() && onCompletionPage)
                onCompletionPage();
            seenPages_ = pages;
            tap(page->okButton().handle());
        } else if (auto* champions = world_.app->current<ChampionsScreen>()) {
            const int shown = app.builtCount(ScreenKind::Champions);
            if (shown != seenChampions_) {
                seenChampions_ = shown;
                ++gamesEnded;
                if (onChampions)
                    onChampions();
            }
            if (closesChampions)
                tap(champions->okButton().handle());
        }
    }

    bool startsGames = true;
    bool closesChampions = true;
    std::function<void()> onPrompt;
    std::function<void()> onCompletionPage;
    std::function<void()> onChampions;
    int prompts = 0;
    int gamesEnded = 0;

private:
    void playLevel(GameScreen& game) {
        GameModel* model = game.gameModel();
        const int levels = world_.app->builtCount(ScreenKind::Game);
        if (levels != seenLevels_) {
            seenLevels_ = levels;
            seeker_ = gametest::DotSeeker();
        }
        switch (game.state()) {
        case GameState::Over:
            world_.session.key(VK_SPACE);
            return;
        case GameState::Ready:
        case GameState::Paused:
        case GameState::Running: {
            const PlayerActor* player = model->findPlayer();
            if (!player)
                return;
            const Direction way = seeker_.steer(*model, *player);
            // Any key starts a waiting level; while it runs, a key only when the way changes.
            if (game.state() != GameState::Running || way != game.requestedDirection())
                world_.session.key(keyFor(way));
            return;
        }
        }
    }

    void tap(HWND control) { world_.session.tapWindow(control); }

    FlowWorld& world_;
    std::u16string name_;
    gametest::DotSeeker seeker_;
    int seenLevels_ = 0;
    int seenPages_ = 0;
    int seenChampions_ = 0;
    HWND answered_ = nullptr;
};

} // namespace flowtest
