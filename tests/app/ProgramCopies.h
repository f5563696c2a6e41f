#pragma once
// Copies of the built program on the settings folder of an AppTest: started on the desktop (SDL's
// offscreen driver) or with a script, what they said and how they ended, and the launches they stored.

#include "frame/FrameTestSupport.h"
#include "support/HangLimit.h"
#include "support/RunningProgram.h"
#include "support/Yardstick.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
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

// Whether a later copy that took took gave way within its wait for the running copy's window, and
// waited it out when the window never came. The yardstick is what a copy that found the window at once
// took in the same run: starting and ending cost it as much, and a busy machine holds both back.
inline testing::AssertionResult gaveWayWithinItsWait(std::chrono::milliseconds took,
                                                     std::chrono::milliseconds yardstick, bool windowCame) {
    const std::chrono::milliseconds least = windowCame ? 0ms : kWindowWait;
    return testsupport::tookBetween(took, least, kLaterCopyWait + testsupport::kFewTimes * yardstick)
           << " (a copy that found the window took " << yardstick.count() << " ms)";
}

inline size_t lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Copies started together on the folder: all but one give way by themselves with 0, and the one left
// shows its window. That one, or nothing when they did not settle so.
inline std::unique_ptr<RunningProgram>
startTogether(int copies, const std::vector<std::string>& environment = testsupport::offscreenDesktop()) {
    std::vector<std::unique_ptr<RunningProgram>> started;
    for (int i = 0; i < copies; ++i)
        started.push_back(std::make_unique<RunningProgram>(kDesktopArguments, environment));
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    auto stillRunning = [&started] {
        return std::count_if(started.begin(), started.end(), [](auto& copy) { return copy->running(); });
    };
    while (stillRunning() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(RunningProgram::kPollInterval);
    EXPECT_EQ(stillRunning(), 1) << "copies running together";
    std::unique_ptr<RunningProgram> kept;
    for (auto& copy : started) {
        if (copy->running())
            kept = std::move(copy);
        else
            EXPECT_EQ(copy->exitCodeWithin(0ms), std::optional<int>(0));
    }
    if (kept && !testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, *kept, kStartLimit)) {
        ADD_FAILURE() << "the copy that was kept does not run";
        kept.reset();
    }
    return kept;
}

} // namespace copies
