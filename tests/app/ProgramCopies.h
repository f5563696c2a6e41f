#pragma once
// Copies of the built program on the settings folder of an AppTest: started on the desktop (SDL's
// offscreen driver) or with a script, what they said and how they ended, and the launches they stored.

#include "frame/FrameTestSupport.h"
#include "support/HangLimit.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"
#include "support/Yardstick.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace copies {

using testsupport::RunningProgram;
using namespace std::chrono_literals;

// Hang detectors only: a copy starts and ends in well under a second on a quiet machine, and a later
// copy costs at most its wait for the running copy's window besides (gaveWayWithinItsWait checks that).
constexpr auto kStartLimit = testsupport::kHangLimit;
constexpr auto kEndLimit = testsupport::kHangLimit;
constexpr auto kCopyLimit = testsupport::kHangLimit;
// A later copy waits this long for the running copy's window before it gives up on it.
constexpr auto kWindowWait = 5s;
// At most that, and the one request to the running copy that may still be out when the wait ends.
constexpr auto kLaterCopyWait = kWindowWait + 1s;
constexpr uint32_t kStoredLaunches = 4;

inline const std::vector<std::string> kDesktopArguments = {"--driver", "sdl"};

inline std::string programPath() {
    return std::string(NOMLET2_BINARY_DIR) + "/nomlet2";
}

class OneCopyTest : public frametest::AppTest {
protected:
    // A player who has played before: no troubleshooter at start, no question on closing.
    void storeEarlierRuns(uint32_t launches = kStoredLaunches) {
        settings.launchCount = launches;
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

// What a copy that ends by itself said and how it ended.
struct Ended {
    int code; // -1 when it had to be killed
    std::string message;
};

inline Ended runCopy(const std::vector<std::string>& arguments,
                     std::vector<std::string> environment = testsupport::offscreenDesktop()) {
    testing::internal::CaptureStderr();
    const int code =
        testsupport::runChildProcess(programPath(), arguments, std::move(environment), kCopyLimit);
    return Ended{code, testing::internal::GetCapturedStderr()};
}

// A copy's end, and how long it took from its start.
struct TimedEnd {
    Ended ended;
    std::chrono::milliseconds took;
};

inline TimedEnd runTimedCopy(const std::vector<std::string>& arguments,
                             std::vector<std::string> environment = testsupport::offscreenDesktop()) {
    Ended ended{-1, ""};
    const auto took = testsupport::timeOf([&] { ended = runCopy(arguments, std::move(environment)); });
    return TimedEnd{std::move(ended), took};
}

// A copy timed beside a copy under test: started at the same moment on a folder of its own, where it
// finds no other copy, it plays a script of one frame and ends by itself. Its run is what starting and
// ending cost at that moment, as a busy machine holds both copies back alike. What it says goes to a
// file of its own, not into what the copy under test said.
class BesideCopy {
public:
    BesideCopy() {
        const std::string script = folder_.path() + "/beside.script";
        std::ofstream(script) << "frames 1\nquit\n";
        said_ = ::open((folder_.path() + "/said").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = testsupport::spawnChildProcess(
            programPath(), {"--script", script}, {"NOMLET2_HOME=" + folder_.path() + "/home"}, said_);
        waiter_ = std::thread([this, child, started] {
            code_ = child == 0 ? -1 : testsupport::waitForChildProcess(child, kCopyLimit);
            took_ = testsupport::timeSince(started);
        });
    }
    ~BesideCopy() {
        if (waiter_.joinable())
            waiter_.join();
        if (said_ >= 0)
            ::close(said_);
    }
    BesideCopy(const BesideCopy&) = delete;
    BesideCopy& operator=(const BesideCopy&) = delete;

    // How long it ran, once it has ended; a run that failed is a test failure.
    std::chrono::milliseconds took() {
        if (waiter_.joinable())
            waiter_.join();
        std::ifstream said(folder_.path() + "/said");
        EXPECT_EQ(code_, 0) << "the copy beside failed: " << said.rdbuf();
        return took_;
    }

private:
    testsupport::ScratchDirectory folder_;
    int said_ = -1;
    int code_ = -1;
    std::chrono::milliseconds took_{0};
    std::thread waiter_;
};

// Whether a later copy that took took waited out its wait for a running copy's window that never came,
// and then gave way within it. The yardstick is what a copy beside it took: starting and ending cost
// the later copy as much.
inline testing::AssertionResult gaveWayWithinItsWait(std::chrono::milliseconds took,
                                                     std::chrono::milliseconds yardstick) {
    return testsupport::tookBetween(took, kWindowWait, kLaterCopyWait + testsupport::kFewTimes * yardstick)
           << " (a copy beside it took " << yardstick.count() << " ms)";
}

inline size_t lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Copies on the folder, all started since spawned, once they settled: all but one give way by
// themselves with 0, and the one left shows its window. That one, or nothing when they did not settle
// so. The answer is known once at most one copy runs, or once the window shows and the copies that give
// way have had their time: their whole wait, and their start and end, which cost them no more than a few
// times what the kept copy took to show its window. Only a hang meets the long limit.
inline std::unique_ptr<RunningProgram> keptOf(std::vector<std::unique_ptr<RunningProgram>> started,
                                              std::chrono::steady_clock::time_point spawned) {
    auto stillRunning = [&started] {
        return std::count_if(started.begin(), started.end(), [](auto& copy) { return copy->running(); });
    };
    auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    bool windowShown = false;
    while (stillRunning() > 1 && std::chrono::steady_clock::now() < deadline) {
        if (!windowShown && testsupport::desktopCopyShowsItsWindow()) {
            windowShown = true;
            deadline = std::min(deadline, std::chrono::steady_clock::now() + kLaterCopyWait +
                                              testsupport::kFewTimes * testsupport::timeSince(spawned));
        }
        std::this_thread::sleep_for(RunningProgram::kPollInterval);
    }
    const auto running = stillRunning();
    EXPECT_LE(running, 1) << "copies running together" << (windowShown ? ", one showing its window" : "");
    std::unique_ptr<RunningProgram> kept;
    for (auto& copy : started) {
        if (copy->running())
            kept = std::move(copy);
        else
            EXPECT_EQ(copy->exitCodeWithin(0ms), std::optional<int>(0));
    }
    if (running > 1)
        return nullptr;
    if (!kept) {
        ADD_FAILURE() << "no copy is left running";
        return nullptr;
    }
    if (!testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, *kept, kStartLimit)) {
        ADD_FAILURE() << "the copy that was kept does not run";
        kept.reset();
    }
    return kept;
}

// Copies started together on the folder, as keptOf answers for them.
inline std::unique_ptr<RunningProgram>
startTogether(int copies, const std::vector<std::string>& environment = testsupport::offscreenDesktop()) {
    const auto spawned = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<RunningProgram>> started;
    for (int i = 0; i < copies; ++i)
        started.push_back(std::make_unique<RunningProgram>(kDesktopArguments, environment));
    return keptOf(std::move(started), spawned);
}

} // namespace copies
