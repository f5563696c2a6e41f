// One copy of the program per settings folder: a second start on the folder, however soon after the
// first, brings the running copy's window to the front and ends with 0 without starting; a script run
// on a folder in use ends with 2; a start without a display ends before it takes the folder.

#include "frame/FrameTestSupport.h"
#include "support/RunningProgram.h"

#include "app/SingleInstance.h"
#include "window/InstanceChannel.h"
#include "window/WindowManager.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <set>
#include <thread>

namespace {

using frametest::AppTest;
using frametest::TestApp;
using testsupport::RunningProgram;
using namespace std::chrono_literals;

// Hang detectors only: a copy starts and ends in well under a second on a quiet machine.
constexpr auto kStartLimit = 60s;
constexpr auto kEndLimit = 60s;
constexpr uint32_t kStoredLaunches = 4;

const std::vector<std::string> kDesktopArguments = {"--driver", "sdl"};

std::string programPath() {
    return std::string(NOMLET2_BINARY_DIR) + "/nomlet2";
}

class OneCopyTest : public AppTest {
protected:
    // A player who has played before: no troubleshooter at start, no question on closing.
    void storeEarlierRuns() {
        settings.launchCount = kStoredLaunches;
        ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
        restart(); // as the end of an earlier run: the values reach the file
    }

    uint32_t storedLaunches() {
        restart();
        Settings stored;
        stored.load(key);
        return stored.launchCount;
    }

    static std::string home() { return std::getenv("NOMLET2_HOME"); }
};

// Both are started at a gap; the one that finds the folder taken ends by itself.
TEST_F(OneCopyTest, TwoStartsAtAnyGapLeaveOneCopyRunningAndTheOtherEndsWithZero) {
    storeEarlierRuns();
    for (auto gap : {0ms, 20ms, 50ms, 100ms, 200ms}) {
        SCOPED_TRACE(std::to_string(gap.count()) + " ms apart");
        const uint32_t before = storedLaunches();
        RunningProgram first(kDesktopArguments, testsupport::offscreenDesktop());
        std::this_thread::sleep_for(gap);
        RunningProgram second(kDesktopArguments, testsupport::offscreenDesktop());

        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (first.running() && second.running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(RunningProgram::kPollInterval);
        ASSERT_FALSE(first.running() && second.running()) << "both copies run";
        RunningProgram& gaveWay = first.running() ? second : first;
        RunningProgram& kept = first.running() ? first : second;
        EXPECT_EQ(gaveWay.exitCodeWithin(0ms), std::optional<int>(0));
        ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, kept, kStartLimit))
            << "the copy that was kept does not run";

        kept.signal(SIGTERM);
        EXPECT_EQ(kept.exitCodeWithin(kEndLimit), std::optional<int>(0));
        EXPECT_EQ(storedLaunches(), before + 1) << "more than one copy ran";
    }
}

// The running copy is this process, which shows its window only some time after it took the folder.
class SecondCopyTest : public OneCopyTest, public testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(SecondCopyTest, WaitsForTheRunningCopysWindowAndBringsItToTheFront) {
    ASSERT_FALSE(isAlreadyRunning(TRUE)) << "this process is the first copy";
    platform::InstanceChannel& channel = platform::instanceChannel();
    ASSERT_TRUE(channel.open(platform::instanceChannelPath()));
    struct CloseChannel {
        ~CloseChannel() { platform::instanceChannel().close(); }
    } closeChannel;

    RunningProgram second(kDesktopArguments, testsupport::offscreenDesktop());
    std::this_thread::sleep_for(GetParam());
    TestApp app(&log);
    start(app);
    platform::windowManager().publishWindows();
    ASSERT_TRUE(channel.listening());

    EXPECT_EQ(second.exitCodeWithin(kEndLimit), std::optional<int>(0));
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(session.driver().raiseCount(), 1);
    EXPECT_EQ(GetActiveWindow(), app.handle());
    DestroyWindow(app.handle());
}

INSTANTIATE_TEST_SUITE_P(WindowShownLater, SecondCopyTest, testing::Values(0ms, 200ms, 1000ms),
                         [](const testing::TestParamInfo<std::chrono::milliseconds>& delay) {
                             return "After" + std::to_string(delay.param.count()) + "ms";
                         });

TEST_F(OneCopyTest, AScriptRunOnAFolderInUseEndsWithTwoAndLeavesTheRunningCopysValues) {
    storeEarlierRuns();
    RunningProgram running(kDesktopArguments, testsupport::offscreenDesktop());
    ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, running, kStartLimit))
        << "the program did not start";

    const std::string script = home() + "/beside.script";
    std::ofstream(script) << "frames 5\nquit\n";
    testing::internal::CaptureStderr();
    const int code = testsupport::runChildProcess(programPath(), {"--script", script});
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find(home()), std::string::npos) << message;
    EXPECT_NE(message.find("NOMLET2_HOME"), std::string::npos) << message;

    ASSERT_TRUE(running.running());
    running.signal(SIGTERM);
    EXPECT_EQ(running.exitCodeWithin(kEndLimit), std::optional<int>(0));
    EXPECT_EQ(storedLaunches(), kStoredLaunches + 1) << "the script run counted a launch";
}

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Without a display the game would run unseen and hold the folder against the next start.
TEST_F(OneCopyTest, AStartWithoutADisplayEndsAtOnceWithoutTakingTheFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"no display named", {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}},
        // SDL then falls back to its offscreen driver; its failed probes on the way leave the system's
        // message-bus library holding memory at exit, which only the leak checker minds.
        {"a display nobody answers",
         {"DISPLAY=:7931", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so",
          "ASAN_OPTIONS=detect_leaks=0"}},
    };
    storeEarlierRuns();
    const std::string script = home() + "/later.script";
    std::ofstream(script) << "quit\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = entriesOf(home());
        testing::internal::CaptureStderr();
        const int code = testsupport::runChildProcess(programPath(), kDesktopArguments, c.environment);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(code, 0);
        EXPECT_NE(code, -1) << "it did not end by itself";
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find("display"), std::string::npos) << message;
        EXPECT_EQ(entriesOf(home()), before) << "the settings folder was touched";
        EXPECT_EQ(testsupport::runChildProcess(programPath(), {"--script", script}), 0) << "a later start";
    }
    EXPECT_EQ(storedLaunches(), kStoredLaunches + 2) << "only the scripted starts ran";
}

} // namespace
