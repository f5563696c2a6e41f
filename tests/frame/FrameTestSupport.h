#pragma once
// The application object on a headless window system with a private registry and runtime directory,
// and a factory of small logging screens, so that the frame and the loop can be watched at work.

#include "ScreenTestSupport.h"

#include "../data/StoredValues.h"
#include "app/App.h"
#include "data/ChampionsList.h"
#include "data/Settings.h"
#include "frame/ScreenLayout.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

inline std::string kindName(ScreenKind kind) {
    static const char* const kNames[] = {"MainMenu", "Game", "Champions", "Splash", "About"};
    const auto index = static_cast<size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : "kind" + std::to_string(index);
}

// A logging screen that also logs the commands and keys it gets; one that keeps the results that
// travel down the stack stops them there, as the main menu does.
class FrameScreen : public LoggingScreen {
public:
    FrameScreen(std::string name, Log* log, bool keepsTravellingResults)
        : LoggingScreen(std::move(name), log), keepsTravellingResults_(keepsTravellingResults) {}

    void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t first, uint32_t second) override {
        if (!keepsTravellingResults_)
            return LoggingScreen::onChildClosed(closedKind, result, first, second);
        note("childClosed " + values(int(closedKind), result, first, second));
        StackedScreen::onChildClosed(closedKind, result, first, second);
    }
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        note("command " + std::to_string(wParam));
        return LoggingScreen::onCommand(window, message, wParam, lParam);
    }
    LRESULT onKeyDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        note("key " + std::to_string(wParam));
        return LoggingScreen::onKeyDown(window, message, wParam, lParam);
    }

private:
    bool keepsTravellingResults_;
};

// The application with a factory of logging screens in place of the game's: the main menu keeps the
// travelling results, every other kind passes them on. Commands the frame gets are logged too.
class TestApp : public App {
public:
    explicit TestApp(Log* log) : log_(log) {}
    ~TestApp() override {
        // The pairs end with the process in the program; here the leak checker would see them.
        delete screen_;
        delete model_;
        for (int32_t i = 0; i < screenStack().depth(); ++i) {
            delete screenStack().pairAt(i)->screen;
            delete screenStack().pairAt(i)->model;
        }
    }

    void createScreen(ScreenKind kind) override {
        log_->push_back("create " + kindName(kind));
        if (!makesScreens || int(kind) > int(ScreenKind::About))
            return;
        const std::string name = kindName(kind);
        screen_ = new FrameScreen(name, log_, kind == ScreenKind::MainMenu);
        model_ = new LoggingModel(name, log_);
        model_->init(settings(), 0);
        screen_->create(instance(), handle(), model_, layout());
        screen_->setKind(kind);
        model_->setView(screen_);
    }

    void onScreenClosed(ScreenKind closedKind, uint32_t result, uint16_t first, uint32_t second) override {
        log_->push_back("app closed " + LoggingScreen::values(int(closedKind), result, first, second));
    }

    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        // The troubleshooter is the game flow's; here it is only counted.
        if (LOWORD(wParam) == kCommandTroubleshooter)
            return 0;
        return App::onCommand(window, message, wParam, lParam);
    }

    // Covers the current screen with a new one of kind, as a request would.
    void cover(ScreenKind kind) {
        screen_->requestScreen(kind, 0, 0);
        processScreenStack();
    }

    int count(uint16_t command) const { return int(std::count(commands.begin(), commands.end(), command)); }

    bool makesScreens = true;
    std::vector<uint16_t> commands;

private:
    Log* log_;
};

class AppTest : public testsupport::StoredValuesTest {
protected:
    void SetUp() override {
        StoredValuesTest::SetUp();
        ASSERT_FALSE(runtime_.path().empty());
        // The desktop, the taskbar and the shell's menu-bar module, as in a real run.
        session.startShell();
        commandBarHandle = nullptr;
        layout.fillPortrait();
        defaultChampionsList(&championsList);
        // No question on closing unless a test asks for it.
        settings.confirmations = 0;
    }

    // create and startup, as the entry runs them, with the fixture's settings unless others are given.
    void start(TestApp& app, Settings* runSettings = nullptr) {
        whenWaiting({});
        app.create(&layout, &championsList, runSettings ? runSettings : &settings, nullptr);
        ASSERT_NE(app.handle(), nullptr);
        app.startup();
    }

    // A whole run on the app: start, the loop until the quit, the shut-down.
    int runAll(TestApp& app, Settings* runSettings = nullptr) {
        start(app, runSettings);
        const int code = app.run();
        app.shutdown();
        return code;
    }

    // Steps the program is given, one each time it waits with nothing due (what is due, a paint say,
    // comes first); after the last one the host closes the program.
    void whenWaiting(std::vector<std::function<void()>> steps) {
        auto remaining = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        auto closes = std::make_shared<int>(0);
        platform::VirtualClock* clock = &session.driver().virtualClock();
        session.driver().setWaitHandler(
            [remaining, closes, clock](platform::InputSink& sink, std::optional<uint32_t> deadline) {
                // A paint due within the frame comes first; the taskbar's clock may always be due later.
                if (deadline && *deadline - clock->tickCount() <= platform::HeadlessDriver::kFrameMs) {
                    clock->setTickCount(*deadline);
                    return;
                }
                if (!remaining->empty()) {
                    auto next = remaining->front();
                    remaining->erase(remaining->begin());
                    next();
                    return;
                }
                using Kind = platform::InputEvent::Kind;
                sink.push(platform::InputEvent{(*closes)++ ? Kind::EndOfInput : Kind::CloseRequest});
            });
    }

    // For runs that must end before their loop: the first wait notes it and ends the input.
    void endAtTheFirstWait(bool* waited) {
        session.driver().setWaitHandler([waited](platform::InputSink& sink, std::optional<uint32_t>) {
            *waited = true;
            sink.push(platform::InputEvent{platform::InputEvent::Kind::EndOfInput});
        });
    }

private:
    // Before the session, so that it ends while its folder is still there.
    testsupport::ScratchDirectory runtime_;
    testsupport::ScopedVariable runtimeVariable_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};

protected:
    platform::HeadlessSession session;
    Log log;
    ScreenLayout layout;
    ChampionsList championsList;
    Settings settings;
};

} // namespace frametest
