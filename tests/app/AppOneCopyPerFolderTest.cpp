// One copy of the program per settings folder: a second start on the folder, however soon after the
// first and whatever was done inside the folder, brings the running copy's window to the front when it
// can, says so in one line and ends with 0 without starting, within a bounded wait that a signal ends
// at once; a script run on a folder in use ends with 2; a start without a display ends before it takes
// the folder; a folder that cannot be opened is not used at all.

#include "ProgramCopies.h"
#include "SilentCopy.h"

#include "app/SingleInstance.h"
#include "process/RuntimeDirectory.h"
#include "window/InstanceChannel.h"
#include "window/WindowManager.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using copies::BesideCopy;
using copies::Ended;
using copies::gaveWayWithinItsWait;
using copies::kDesktopArguments;
using copies::kEndLimit;
using copies::keptOf;
using copies::kStartLimit;
using copies::kStoredLaunches;
using copies::lines;
using copies::OneCopyTest;
using copies::programPath;
using copies::runCopy;
using copies::runTimedCopy;
using copies::SilentCopy;
using copies::startTogether;
using copies::TimedEnd;
using frametest::TestApp;
using testsupport::RunningProgram;
using namespace std::chrono_literals;

// Both are started at a gap; the one that finds the folder taken ends by itself.
TEST_F(OneCopyTest, TwoStartsAtAnyGapLeaveOneCopyRunningAndTheOtherEndsWithZero) {
    storeEarlierRuns();
    for (auto gap : {0ms, 20ms, 50ms, 100ms, 200ms}) {
        SCOPED_TRACE(std::to_string(gap.count()) + " ms apart");
        const uint32_t before = storedLaunches();
        const auto spawned = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<RunningProgram>> started;
        started.push_back(
            std::make_unique<RunningProgram>(kDesktopArguments, testsupport::offscreenDesktop()));
        std::this_thread::sleep_for(gap);
        started.push_back(
            std::make_unique<RunningProgram>(kDesktopArguments, testsupport::offscreenDesktop()));
        const std::unique_ptr<RunningProgram> kept = keptOf(std::move(started), spawned);
        ASSERT_TRUE(kept);

        kept->signal(SIGTERM);
        EXPECT_EQ(kept->exitCodeWithin(kEndLimit), std::optional<int>(0));
        EXPECT_EQ(storedLaunches(), before + 1) << "more than one copy ran";
    }
}

// The running copy is this process, which shows its window only some time after the second copy began
// to wait for it: a stand-in takes the second copy's first question, which marks that. The app starts
// before, so that on a busy machine too nothing but the delay comes between that question and the
// window, well within the second copy's wait.
class SecondCopyTest : public OneCopyTest, public testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(SecondCopyTest, WaitsForTheRunningCopysWindowAndBringsItToTheFront) {
    ASSERT_FALSE(isAlreadyRunning(TRUE)) << "this process is the first copy";
    TestApp app(&log);
    start(app);
    platform::InstanceChannel& channel = platform::instanceChannel();
    struct CloseChannel {
        ~CloseChannel() { platform::instanceChannel().close(); }
    } closeChannel;

    auto standIn = std::make_unique<SilentCopy>(platform::instanceChannelPath());
    ASSERT_TRUE(standIn->listening());
    RunningProgram second(kDesktopArguments, testsupport::offscreenDesktop());
    ASSERT_TRUE(standIn->askedWithin(kStartLimit, second)) << "the second copy never asked for the window";
    standIn.reset(); // its question ends unanswered, and the socket is free for this copy's own
    const auto asked = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(GetParam());
    ASSERT_TRUE(channel.open(platform::instanceChannelPath()));
    platform::windowManager().publishWindows();
    ASSERT_TRUE(channel.listening());
    const auto shownAfter = testsupport::timeSince(asked);

    EXPECT_EQ(second.exitCodeWithin(kEndLimit), std::optional<int>(0))
        << "the window came " << shownAfter.count() << " ms after the first question";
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
         {"DISPLAY=:7931", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
          "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so", "ASAN_OPTIONS=detect_leaks=0"}},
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

// A first copy that was stopped (kill -STOP) accepts no more connections: its queue fills, and every
// later start must still give up on it within its wait, having waited it out. Just before the first copy
// stops and just after it goes on, a start finds its window at once.
TEST_F(OneCopyTest, EveryStartBesideAStoppedCopyGivesWayWithinTheWaitAndSaysSo) {
    storeEarlierRuns();
    RunningProgram first(kDesktopArguments, testsupport::offscreenDesktop());
    ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, first, kStartLimit))
        << "the first copy did not start";
    const auto foundTheWindow = [](const Ended& ended) {
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_NE(ended.message.find("brought its window to the front"), std::string::npos) << ended.message;
    };
    foundTheWindow(runCopy(kDesktopArguments));
    first.signal(SIGSTOP);
    struct Resume {
        RunningProgram& program;
        ~Resume() { program.signal(SIGCONT); }
    } resume{first};

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        BesideCopy beside;
        const TimedEnd timed = runTimedCopy(kDesktopArguments);
        const Ended& later = timed.ended;
        EXPECT_EQ(later.code, 0) << "-1: it hung";
        EXPECT_EQ(lines(later.message), 1u) << later.message;
        EXPECT_NE(later.message.find("another copy is already running on " + home()), std::string::npos)
            << later.message;
        EXPECT_NE(later.message.find("its window could not be found"), std::string::npos) << later.message;
        EXPECT_TRUE(gaveWayWithinItsWait(timed.took, beside.took()));
    }

    first.signal(SIGCONT);
    foundTheWindow(runCopy(kDesktopArguments));
    first.signal(SIGTERM);
    EXPECT_EQ(first.exitCodeWithin(kEndLimit), std::optional<int>(0));
    EXPECT_EQ(storedLaunches(), kStoredLaunches + 1) << "a later start ran";
}

// How long after sent each of the programs ended, watched together; nothing for one still running at
// the hang limit.
std::vector<std::optional<testsupport::Milliseconds>>
endsSince(std::chrono::steady_clock::time_point sent, const std::vector<RunningProgram*>& programs) {
    std::vector<std::optional<testsupport::Milliseconds>> ends(programs.size());
    const auto ended = [&ends] {
        return std::all_of(ends.begin(), ends.end(), [](auto& end) { return end; });
    };
    while (!ended() && testsupport::timeSince(sent) < kEndLimit) {
        for (size_t i = 0; i < programs.size(); ++i)
            if (!ends[i] && !programs[i]->running())
                ends[i] = testsupport::timeSince(sent);
        std::this_thread::sleep_for(RunningProgram::kPollInterval);
    }
    return ends;
}

// The running copy is this process: it holds the program's name, and its socket never answers. Beside
// each waiting copy a copy on a folder of its own shows its window and is given the same signal at the
// same moment: ending at once costs the waiting copy no more than a few times what that copy's end
// cost, on a busy machine too, and well under the wait.
TEST_F(OneCopyTest, AKillCtrlCOrHangUpEndsASecondCopysWaitAtOnceWithZeroAndNothingWritten) {
    testsupport::ScratchDirectory besideHome;
    {
        testsupport::ScopedVariable variable("NOMLET2_HOME", besideHome.path().c_str());
        restart();
        storeEarlierRuns();
    }
    restart();
    std::vector<std::string> besideEnvironment = testsupport::offscreenDesktop();
    besideEnvironment.push_back("NOMLET2_HOME=" + besideHome.path());
    ASSERT_FALSE(isAlreadyRunning(FALSE)) << "this process is the first copy";
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        RunningProgram beside(kDesktopArguments, besideEnvironment);
        {
            testsupport::ScopedVariable variable("NOMLET2_HOME", besideHome.path().c_str());
            ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, beside, kStartLimit))
                << "the copy beside did not start";
        }
        SilentCopy running(platform::instanceChannelPath());
        ASSERT_TRUE(running.listening());
        const std::set<std::string> before = entriesOf(home());
        testing::internal::CaptureStderr();
        RunningProgram second(kDesktopArguments, testsupport::offscreenDesktop());
        const bool asked = running.askedWithin(kStartLimit, second);
        const auto sent = std::chrono::steady_clock::now();
        second.signal(number);
        beside.signal(number);
        const auto ends = endsSince(sent, {&second, &beside});
        const std::string message = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(asked) << "the second copy never asked for the running copy's window";
        EXPECT_EQ(second.exitCodeWithin(0ms), std::optional<int>(0));
        EXPECT_EQ(beside.exitCodeWithin(0ms), std::optional<int>(0)) << "the copy beside";
        ASSERT_TRUE(ends[0] && ends[1]) << "it hung";
        EXPECT_TRUE(testsupport::tookBetween(*ends[0], 0ms, testsupport::kFewTimes * *ends[1]))
            << " (the copy beside ended in " << ends[1]->count() << " ms)";
        EXPECT_EQ(message, "") << "it waited out its whole wait";
        EXPECT_EQ(entriesOf(home()), before) << "the settings folder was touched";
    }
}

std::string gameLockFile() {
    return std::string(std::getenv("NOMLET2_HOME")) + "/" + platform::lockFileName(u"nomlet_mr_game_mutex");
}

// Whatever is done inside the folder, before the first copy starts or while it runs, a later copy
// finds the folder in use: it gives way, and a script run on the folder ends with 2.
TEST_F(OneCopyTest, NothingDoneInsideTheFolderLetsASecondCopyRun) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> whileRunning;
        const char* setAside; // where something planted is kept, or null
    };
    const auto plantFolders = [](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            ASSERT_EQ(mkdir(name.c_str(), 0700), 0) << name;
    };
    const Case cases[] = {
        {"the lock file removed while a copy runs", [] {}, [] { unlink(gameLockFile().c_str()); }, nullptr},
        {"folders at the lock file's name and its first set-aside name",
         [&] {
             plantFolders({gameLockFile(), gameLockFile() + ".bad"});
         },
         [] {}, ".bad.1"},
        {"the lock file replaced by a folder while a copy runs", [] {},
         [&] {
             unlink(gameLockFile().c_str());
             plantFolders({gameLockFile(), gameLockFile() + ".bad"});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchHome folder;
        storeEarlierRuns();
        c.before();

        std::unique_ptr<RunningProgram> running = startTogether(3);
        ASSERT_TRUE(running);
        c.whileRunning();
        for (int later = 0; later < 2; ++later) {
            const Ended second = runCopy(kDesktopArguments);
            EXPECT_EQ(second.code, 0);
            EXPECT_NE(second.message.find("another copy is already running on " + home()), std::string::npos)
                << second.message;
        }
        const std::string script = home() + "/beside.script";
        std::ofstream(script) << "frames 5\nquit\n";
        const Ended scripted = runCopy({"--script", script}, {});
        EXPECT_EQ(scripted.code, 2) << scripted.message;

        ASSERT_TRUE(running->running());
        running->signal(SIGTERM);
        EXPECT_EQ(running->exitCodeWithin(kEndLimit), std::optional<int>(0));
        EXPECT_EQ(storedLaunches(), kStoredLaunches + 1) << "more than one copy ran";
        if (c.setAside) {
            struct stat kept {};
            EXPECT_EQ(lstat((gameLockFile() + c.setAside).c_str(), &kept), 0) << "not kept aside";
            EXPECT_TRUE(S_ISDIR(kept.st_mode));
        }
    }
}

// Every file call works inside the folder opened once, so the longest path the system takes still
// holds one copy that saves there, whatever the lengths of the names in it. A longer one (made with
// relative steps, as no path reaches it) cannot be opened at all: the game plays without it and saves
// nothing there.
TEST_F(OneCopyTest, TheLongestSettingsPathHoldsOneCopyThatSavesAndALongerOneSavesNothing) {
    constexpr size_t kLongestPath = PATH_MAX - 1;
    const auto folderOfLength = [this](size_t length) {
        std::string folder = home();
        while (folder.size() < length)
            folder += "/" + std::string(std::min<size_t>(200, length - folder.size() - 1), 'd');
        return folder;
    };
    const std::string longest = folderOfLength(kLongestPath);
    ASSERT_EQ(longest.size(), kLongestPath);
    {
        testsupport::ScopedVariable variable("NOMLET2_HOME", longest.c_str());
        restart();
        storeEarlierRuns();
        std::unique_ptr<RunningProgram> running = startTogether(3);
        ASSERT_TRUE(running);
        running->signal(SIGTERM);
        EXPECT_EQ(running->exitCodeWithin(kEndLimit), std::optional<int>(0));
        EXPECT_EQ(storedLaunches(), kStoredLaunches + 1) << "not exactly one copy ran and saved";
        restart();
    }

    constexpr char kDeeper[] = "eeeeeeeee";
    const int parent = ::open(longest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(parent, 0);
    EXPECT_EQ(mkdirat(parent, kDeeper, 0700), 0);
    close(parent);
    const std::string tooLong = longest + "/" + kDeeper;
    testsupport::ScratchDirectory scratch;
    const std::string script = scratch.path() + "/run.script";
    std::ofstream(script) << "frames 5\nquit\n";
    const Ended unused = runCopy({"--script", script}, {"NOMLET2_HOME=" + tooLong});
    EXPECT_EQ(unused.code, 0) << unused.message;
    EXPECT_EQ(lines(unused.message), 1u) << unused.message;
    EXPECT_NE(unused.message.find("cannot open the settings folder " + tooLong + " (File name too long)"),
              std::string::npos)
        << unused.message;
    EXPECT_NE(unused.message.find("nothing is saved this run"), std::string::npos) << unused.message;
    std::vector<std::string> deeper;
    const int opened = ::open(longest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    if (DIR* listing = fdopendir(::openat(opened, kDeeper, O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
        while (const dirent* entry = readdir(listing))
            if (entry->d_name[0] != '.')
                deeper.emplace_back(entry->d_name);
        closedir(listing);
    }
    close(opened);
    EXPECT_TRUE(deeper.empty()) << "something was made there";
}

} // namespace
