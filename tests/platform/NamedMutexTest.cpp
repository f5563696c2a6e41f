#include "platform/process.h"
#include "platform/threads.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "process/RuntimeDirectory.h"
#include "support/TestEnvironment.h"

namespace {

constexpr DWORD kAlreadyExists = 183;

// Points the runtime directory at a fresh temporary one for the test.
class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

    std::vector<std::string> lockFiles() const {
        std::vector<std::string> names;
        DIR* dir = opendir((base_ + "/nomlet2").c_str());
        if (!dir)
            return names;
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
        return names;
    }

    // GetLastError after CreateMutexW in a child process, or -1.
    static int lastErrorInChild(LPCWSTR name) {
        pid_t pid = fork();
        if (pid == 0) {
            HANDLE handle = CreateMutexW(nullptr, FALSE, name);
            _exit(handle ? static_cast<int>(GetLastError() & 0xFF) : 254);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    testsupport::ScratchDirectory scratch_;
    const std::string& base_ = scratch_.path();
    testsupport::ScopedVariable runtimeDir_{"XDG_RUNTIME_DIR", base_.c_str()};
};

TEST_F(NamedMutexTest, ASecondProcessSeesTheNameTaken) {
    EXPECT_EQ(lastErrorInChild(u"nomlet_mr_game_mutex"), 0) << "nobody holds it yet";
    HANDLE first = CreateMutexW(nullptr, FALSE, u"nomlet_mr_game_mutex");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(GetLastError(), kAlreadyExists);
    EXPECT_EQ(lastErrorInChild(u"nomlet_mr_game_mutex"), int(kAlreadyExists));
    EXPECT_EQ(lastErrorInChild(u"another_mutex"), 0);
    CloseHandle(first);
}

TEST_F(NamedMutexTest, TheSameProcessAskingAgainAlsoSeesItTakenUntilTheFirstHandleCloses) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(first, nullptr);
    HANDLE second = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(second, nullptr) << "a handle also when the name exists";
    EXPECT_EQ(GetLastError(), kAlreadyExists);
    EXPECT_NE(first, second);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(first));
    HANDLE third = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(GetLastError(), kAlreadyExists);
    CloseHandle(third);
}

TEST_F(NamedMutexTest, NamesWithPathCharactersStayInsideTheDirectoryAndStayDistinct) {
    std::vector<HANDLE> handles;
    for (LPCWSTR name : {u"../escape", u"a/b", u"a_b", u"a.b", u"..", u"\u00C4rger", u"x\\y"}) {
        handles.push_back(CreateMutexW(nullptr, FALSE, name));
        ASSERT_NE(handles.back(), nullptr);
        EXPECT_NE(GetLastError(), kAlreadyExists) << "names must not collide";
    }
    std::vector<std::string> files = lockFiles();
    EXPECT_EQ(files.size(), handles.size());
    for (const std::string& file : files) {
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_EQ(file.find(".."), std::string::npos) << file;
    }
    struct stat outside {};
    EXPECT_NE(stat((base_ + "/escape").c_str(), &outside), 0);
    for (HANDLE h : handles)
        CloseHandle(h);
}

TEST_F(NamedMutexTest, AVeryLongNameGivesAShortDistinctFileName) {
    std::u16string longA(600, u'a');
    std::u16string longB = longA;
    longB.back() = u'b';
    HANDLE a = CreateMutexW(nullptr, FALSE, longA.c_str());
    ASSERT_NE(a, nullptr);
    HANDLE b = CreateMutexW(nullptr, FALSE, longB.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(GetLastError(), kAlreadyExists);
    for (const std::string& file : lockFiles())
        EXPECT_LT(file.size(), 255u);
    CloseHandle(a);
    CloseHandle(b);
}

TEST_F(NamedMutexTest, AnUnnamedMutexIsNeverTaken) {
    HANDLE a = CreateMutexW(nullptr, FALSE, nullptr);
    HANDLE b = CreateMutexW(nullptr, FALSE, u"");
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(GetLastError(), kAlreadyExists);
    EXPECT_TRUE(lockFiles().empty());
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_FAILED) << "not waitable";
    CloseHandle(a);
    CloseHandle(b);
}

// What the shared folder could be instead of a private folder of ours.
TEST_F(NamedMutexTest, ARuntimeDirectoryThatIsNotOursAndPrivateIsRefusedOnceForAPrivateOneOfOurOwn) {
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
        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"game");
        std::string own = platform::runtimeDirectory();
        std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find(c.why), std::string::npos) << messages;
        EXPECT_NE(own, shared);
        struct stat info {};
        ASSERT_EQ(lstat(own.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(access((own + "/" + platform::lockFileName(u"game")).c_str(), F_OK), 0);
        CloseHandle(mutex);
    }
}

TEST_F(NamedMutexTest, ALockThatIsALinkOrAFolderIsNeverOpenedAndAPrivateFolderIsUsed) {
    const std::string shared = platform::runtimeDirectory();
    ASSERT_EQ(shared, base_ + "/nomlet2");
    const std::string outside = base_ + "/outside";
    close(open(outside.c_str(), O_CREAT | O_WRONLY, 0600));
    ASSERT_EQ(symlink(outside.c_str(), (shared + "/" + platform::lockFileName(u"linked")).c_str()), 0);
    ASSERT_EQ(mkdir((shared + "/" + platform::lockFileName(u"folder")).c_str(), 0700), 0);
    testing::internal::CaptureStderr();
    HANDLE linked = CreateMutexW(nullptr, FALSE, u"linked");
    HANDLE folder = CreateMutexW(nullptr, FALSE, u"folder");
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(linked, nullptr);
    EXPECT_NE(folder, nullptr);
    EXPECT_NE(messages.find("is a symbolic link"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(platform::runtimeDirectory(), shared);
    CloseHandle(linked);
    CloseHandle(folder);
}

TEST_F(NamedMutexTest, TheRuntimeDirectoryIsPrivate) {
    std::string directory = platform::runtimeDirectory();
    EXPECT_EQ(directory, base_ + "/nomlet2");
    struct stat info {};
    ASSERT_EQ(stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
