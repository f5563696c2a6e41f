// A second copy of the program finds the first one's main window and brings it to the front.

#include "WindowTestSupport.h"
#include "window/InstanceChannel.h"
#include "window/WindowManager.h"

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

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
    std::string path = testing::TempDir() + "instance-" + std::to_string(getpid()) + ".sock";
    ASSERT_TRUE(platform::instanceChannel().open(path));
    ASSERT_TRUE(platform::instanceChannel().listening());
    HWND main = makeTopLevel(kTitle);
    HWND other = makeTopLevel(u"Other");
    EXPECT_EQ(GetActiveWindow(), other);
    platform::windowManager().publishWindows();

    std::string filter = "--gtest_filter=WindowTest.SecondCopyFindsAndRaisesTheFirstCopysWindow";
    std::string variable = std::string(kSocketVariable) + "=" + path;
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    environment.push_back(variable.data());
    environment.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy failed";

    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(session.driver().raiseCount(), 1);
    EXPECT_EQ(GetActiveWindow(), main);
    platform::instanceChannel().close();
}

} // namespace
