// The program told to end from outside (a kill, Ctrl+C, the terminal or session going away) ends as
// Exit does: no question, the settings and both tables written, exit code 0, under either driver and
// whatever modal loop is running. The host window's close button still asks first.

#include "frame/FrameTestSupport.h"
#include "support/HangLimit.h"
#include "support/RunningProgram.h"

#include "dialogs/DialogWindow.h"
#include "menu/MenuBar.h"
#include "menu/MenuTracker.h"
#include "window/WindowManager.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using frametest::AppTest;
using frametest::TestApp;
using namespace std::chrono_literals;

// Both limits only catch a hang (a question nobody answers, say): an end takes well under a second on
// a quiet machine, and many times that on a loaded one.
constexpr auto kStartLimit = testsupport::kHangLimit;
constexpr auto kEndLimit = testsupport::kHangLimit;
constexpr uint32_t kStoredLaunches = 4;

void pushTerminate() {
    platform::windowManager().input().push(
        platform::InputEvent{platform::InputEvent::Kind::TerminateRequest});
}

// Taps the first button of the main window's menu bar: its pop-up opens and waits for a choice.
void openTheFirstMenu(HWND main) {
    if (platform::MenuBar* bar = platform::MenuBar::of(platform::MenuBar::barServing(main))) {
        const RECT button = bar->buttonScreenRect(0);
        const int x = int(button.left + button.right) / 2, y = int(button.top + button.bottom) / 2;
        using Kind = platform::InputEvent::Kind;
        platform::windowManager().input().push({Kind::StylusDown, 0, 0, x, y});
        platform::windowManager().input().push({Kind::StylusUp, 0, 0, x, y});
    }
}

// While the close question is up, a dialog of the frame or a menu is open, the process is told to end:
// the loop ends at once, the window stays (nobody answered), and the shut-down saves the launch.
TEST_F(AppTest, ATerminateRequestEndsTheLoopFromInsideEveryModalLoopWithoutAnswering) {
    struct Case {
        const char* name;
        std::function<void(HWND)> open;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"close question",
         [](HWND) { platform::windowManager().input().push({platform::InputEvent::Kind::CloseRequest}); },
         [] { return FindWindowW(nullptr, u"Note") != nullptr; }},
        {"champions dialog",
         [](HWND main) { PostMessageW(main, WM_COMMAND, FrameWindow::kCommandChampionsDialog, 0); },
         [] { return platform::topModalDialog() != nullptr; }},
        {"menu", openTheFirstMenu, [] { return platform::menuTracker().tracking(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings run;
        run.confirmations = 1;
        run.launchCount = kStoredLaunches;
        ASSERT_EQ(run.save(key), ERROR_SUCCESS);
        bool wasOpen = false;
        {
            TestApp app(&log);
            app.create(&layout, &championsList, &run, nullptr);
            app.startup();
            const HWND main = app.handle();
            whenWaiting({[&] { c.open(main); },
                         [&] {
                             wasOpen = c.isOpen();
                             pushTerminate();
                         }});
            EXPECT_EQ(app.run(), 0);
            EXPECT_TRUE(wasOpen);
            EXPECT_TRUE(IsWindow(main)) << "the window was closed as if the question had been answered";
            app.shutdown();
            // Its WM_DESTROY posts a quit of its own, which must not end the next run.
            DestroyWindow(main);
            MSG quit;
            PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
        restart();
        Settings stored;
        stored.load(key);
        EXPECT_EQ(stored.launchCount, kStoredLaunches + 1);
        EXPECT_TRUE(this->stored(u"records").has_value());
        EXPECT_TRUE(this->stored(u"recTable0000").has_value());
    }
}

struct SignalCase {
    const char* name;
    int signal;
    bool desktop; // the SDL driver on SDL's offscreen video, else headless
};

class TerminateSignalTest : public AppTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(TerminateSignalTest, TheRunningProgramEndsWithoutAQuestionAndSavesEverything) {
    const SignalCase& c = GetParam();
    // A player who wants the question: nobody answers it here, so a question would hang the run.
    settings.confirmations = 1;
    settings.launchCount = kStoredLaunches;
    ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
    restart(); // as the end of an earlier run: the values reach the file

    const std::string home = std::getenv("NOMLET2_HOME");
    const std::string started = home + "/started.png";
    std::function<bool()> ready = [&] { return std::ifstream(started).good(); };
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    if (c.desktop) {
        arguments = {"--driver", "sdl"};
        environment = testsupport::offscreenDesktop();
        ready = testsupport::desktopCopyShowsItsWindow;
    } else {
        // The long wait keeps the program busy with the taskbar clock's ticks for seconds of real
        // time; a run that reaches the script's end fails its last line.
        const std::string script = home + "/long.script";
        std::ofstream(script) << "screenshot " << started << "\n"
                              << "wait 2000000000\n"
                                 "expect-window the run went on to the end\n";
        arguments = {"--headless", "--script", script};
    }

    testsupport::RunningProgram program(arguments, environment);
    ASSERT_TRUE(testsupport::waitUntil(ready, program, kStartLimit)) << "the program did not start";
    ASSERT_TRUE(program.running());
    program.signal(c.signal);
    EXPECT_EQ(program.exitCodeWithin(kEndLimit), std::optional<int>(0));

    restart();
    Settings stored;
    stored.load(key);
    EXPECT_EQ(stored.launchCount, kStoredLaunches + 1);
    EXPECT_EQ(stored.confirmations, 1);
    EXPECT_TRUE(this->stored(u"records").has_value());
    EXPECT_TRUE(this->stored(u"recTable0000").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminateSignalTest,
    testing::Values(SignalCase{"HeadlessTerm", SIGTERM, false}, SignalCase{"HeadlessHangUp", SIGHUP, false},
                    SignalCase{"HeadlessInterrupt", SIGINT, false}, SignalCase{"DesktopTerm", SIGTERM, true},
                    SignalCase{"DesktopHangUp", SIGHUP, true}),
    [](const testing::TestParamInfo<SignalCase>& testCase) { return testCase.param.name; });

} // namespace
