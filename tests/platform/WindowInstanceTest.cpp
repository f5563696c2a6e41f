// A second copy of the program finds the first one's main window and brings it to the front; only a
// copy with a main window answers, and copies on different settings folders never meet.

#include "WindowTestSupport.h"
#include "process/RuntimeDirectory.h"
#include "support/ChildTest.h"
#include "support/HangLimit.h"
#include "support/TestEnvironment.h"
#include "window/InstanceChannel.h"
#include "window/WindowManager.h"

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kSocketVariable = "NOMLET2_TEST_INSTANCE_SOCKET";
constexpr const char16_t* kTitle = u"Single Copy";

// Started by the test below as a separate process; skipped when run on its own.
TEST_F(WindowTest, SecondCopyFindsAndRaisesTheFirstCopysWindow) {
    const char* path = std::getenv(kSocketVariable);
    if (!path)
        GTEST_SKIP() << "runs only as the second copy";
    ASSERT_TRUE(platform::instanceChannel().open(path));
    ASSERT_TRUE(platform::instanceChannel().asksOthers());
    EXPECT_EQ(FindWindowW(kClassName, u"Another Title"), nullptr);
    HWND first = FindWindowW(kClassName, kTitle);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SetForegroundWindow(first));
}

TEST_F(WindowTest, FirstCopyIsRaisedWhenASecondCopyStarts) {
    if (std::getenv(kSocketVariable))
        GTEST_SKIP() << "this process is the second copy";
    testsupport::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = scratch.path() + "/instance.sock";
    ASSERT_TRUE(platform::instanceChannel().open(path));
    HWND main = makeTopLevel(kTitle);
    HWND other = makeTopLevel(u"Other");
    EXPECT_EQ(GetActiveWindow(), other);
    platform::windowManager().publishWindows();
    ASSERT_TRUE(platform::instanceChannel().listening());

    EXPECT_TRUE(testsupport::runChildTest("WindowTest.SecondCopyFindsAndRaisesTheFirstCopysWindow",
                                          {std::string(kSocketVariable) + "=" + path}));

    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(session.driver().raiseCount(), 1);
    EXPECT_EQ(GetActiveWindow(), main);
    platform::instanceChannel().close();
}

// A peer that sends one byte at a time, slower than it should, is cut off after one deadline for the
// whole request, not one per byte.
TEST_F(WindowTest, AClientThatTricklesBytesIsCutOffAfterOneDeadline) {
    testsupport::ScratchDirectory scratch;
    const std::string path = scratch.path() + "/instance.sock";
    ASSERT_TRUE(platform::instanceChannel().open(path));
    makeTopLevel();
    platform::windowManager().publishWindows();
    ASSERT_TRUE(platform::instanceChannel().listening());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Each byte comes well within any deadline of its own, so only one for the whole request ends it;
    // the limit only catches a channel that never does.
    const auto limit = std::chrono::steady_clock::now() + testsupport::kHangLimit;
    bool cutOff = false;
    while (!cutOff && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cutOff = send(fd, "f", 1, MSG_NOSIGNAL) != 1;
        pollfd closed{fd, POLLIN, 0};
        cutOff = cutOff || (poll(&closed, 1, 0) == 1);
    }
    close(fd);
    EXPECT_TRUE(cutOff);
    platform::instanceChannel().close();
}

TEST_F(WindowTest, ASocketPathThatIsNotOursOrTooLongIsRefusedOnceForAPrivateFolder) {
    testsupport::ScratchDirectory scratch;
    testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    const std::string folder = scratch.path() + "/folder.sock";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A runtime folder deep enough that no socket in it can be bound.
    const std::string tooLong = scratch.path() + "/" + std::string(120, 'x') + "/windows.sock";
    makeTopLevel();
    for (const std::string& path : {folder, tooLong}) {
        testing::internal::CaptureStderr();
        bool opened = platform::instanceChannel().open(path);
        std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(opened) << path;
        platform::windowManager().publishWindows();
        EXPECT_TRUE(platform::instanceChannel().listening());
        EXPECT_LE(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        platform::instanceChannel().close();
    }
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << "the folder in the way is left alone";
}

// A copy that gives way at start has no main window: it must not take the place where the copy it
// gives way to answers, even when it got there first.
TEST_F(WindowTest, OnlyACopyWithAMainWindowAnswersTheOthers) {
    testsupport::ScratchDirectory scratch;
    ASSERT_TRUE(platform::instanceChannel().open(scratch.path() + "/instance.sock"));
    platform::windowManager().publishWindows();
    EXPECT_FALSE(platform::instanceChannel().listening()) << "nothing to answer for yet";
    EXPECT_TRUE(platform::instanceChannel().asksOthers());
    makeTopLevel(kTitle);
    platform::windowManager().publishWindows();
    EXPECT_TRUE(platform::instanceChannel().listening());
    platform::instanceChannel().close();
}

TEST_F(WindowTest, CopiesMeetPerSettingsFolderHoweverItIsSpelt) {
    testsupport::ScratchDirectory scratch;
    testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    const std::string folder = scratch.path() + "/home";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(symlink(folder.c_str(), (scratch.path() + "/link").c_str()), 0);
    auto pathFor = [](const std::string& home) {
        testsupport::ScopedVariable variable("NOMLET2_HOME", home.c_str());
        return platform::instanceChannelPath();
    };
    const std::string path = pathFor(folder);
    EXPECT_EQ(platform::shownRuntimePath(path).rfind(scratch.path() + "/nomlet2/", 0), 0u) << path;
    EXPECT_EQ(pathFor(scratch.path() + "/link"), path);
    EXPECT_EQ(pathFor(scratch.path() + "/./home/"), path);
    EXPECT_NE(pathFor(scratch.path() + "/other"), path);
}

} // namespace
