// The runtime folder, where the copies of the program meet, is a private folder of the user's: one
// that is not is reported once and replaced by a private folder of the program's own.

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process/RuntimeDirectory.h"
#include "support/TestEnvironment.h"

namespace {

TEST(RuntimeDirectory, IsAPrivateFolderUnderTheUsersRuntimeFolder) {
    testsupport::ScratchDirectory scratch;
    testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    std::string directory = platform::runtimeDirectory();
    EXPECT_EQ(directory, scratch.path() + "/nomlet2");
    struct stat info {};
    ASSERT_EQ(stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// What the shared folder could be instead of a private folder of ours.
TEST(RuntimeDirectory, OneThatIsNotOursAndPrivateIsRefusedOnceForAPrivateOneOfOurOwn) {
    struct Case {
        const char* name;
        std::function<void(const std::string& shared, const std::string& scratch)> make;
        const char* why;
    };
    const Case cases[] = {
        {"open to others",
         [](const std::string& shared, const std::string&) {
             mkdir(shared.c_str(), 0755);
             chmod(shared.c_str(), 0755);
         },
         "may be entered by others (mode 0755)"},
        {"a link",
         [](const std::string& shared, const std::string& scratch) {
             mkdir((scratch + "/elsewhere").c_str(), 0700);
             symlink((scratch + "/elsewhere").c_str(), shared.c_str());
         },
         "is a symbolic link"},
        {"a file",
         [](const std::string& shared, const std::string&) {
             close(open(shared.c_str(), O_CREAT | O_WRONLY, 0600));
         },
         "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory scratch;
        testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
        const std::string shared = scratch.path() + "/nomlet2";
        c.make(shared, scratch.path());
        testing::internal::CaptureStderr();
        std::string own = platform::runtimeDirectory();
        std::string again = platform::runtimeDirectory();
        std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find(c.why), std::string::npos) << messages;
        EXPECT_NE(own, shared);
        EXPECT_EQ(again, own);
        struct stat info {};
        ASSERT_EQ(lstat(own.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

} // namespace
