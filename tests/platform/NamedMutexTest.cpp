// A named mutex marks its name taken for every process on the same settings folder, whatever its
// runtime folder, and for no process on another folder.

#include "platform/process.h"
#include "platform/threads.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigDir.h"
#include "process/RuntimeDirectory.h"
#include "process/SettingsFolderLock.h"
#include "support/ChildTest.h"
#include "support/OtherUser.h"
#include "support/ScratchHome.h"

namespace {

constexpr DWORD kAlreadyExists = 183;
// Set in the test program started again with flock as the NFS client makes it.
constexpr char kOnNetworkHome[] = "NOMLET2_TEST_MUTEX_ON_NETWORK_HOME";

// Points the settings folder at a fresh temporary one for the test.
class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(home_.path().empty()); }

    std::vector<std::string> lockFiles() const {
        std::vector<std::string> names;
        DIR* dir = opendir(home_.path().c_str());
        if (!dir)
            return names;
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
        return names;
    }

    // GetLastError after CreateMutexW in a child process, or -1; the child first sets the variables
    // given.
    static int lastErrorInChild(LPCWSTR name,
                                const std::vector<std::pair<const char*, std::string>>& variables = {}) {
        pid_t pid = fork();
        if (pid == 0) {
            for (const auto& [variable, value] : variables)
                setenv(variable, value.c_str(), 1);
            HANDLE handle = CreateMutexW(nullptr, FALSE, name);
            _exit(handle ? static_cast<int>(GetLastError() & 0xFF) : 254);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    testsupport::ScratchHome home_;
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

TEST_F(NamedMutexTest, TheSettingsFolderDecidesWhichProcessesShareTheName) {
    testsupport::ScratchDirectory elsewhere;
    const std::string link = elsewhere.path() + "/home-link";
    ASSERT_EQ(symlink(home_.path().c_str(), link.c_str()), 0);
    HANDLE first = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> variables;
        int lastError;
    };
    const Case cases[] = {
        {"the same folder, another runtime folder",
         {{"XDG_RUNTIME_DIR", elsewhere.path()}},
         int(kAlreadyExists)},
        {"the same folder reached through a link", {{"NOMLET2_HOME", link}}, int(kAlreadyExists)},
        {"another folder", {{"NOMLET2_HOME", elsewhere.path() + "/other"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lastErrorInChild(u"game", c.variables), c.lastError);
    }
    CloseHandle(first);
}

TEST_F(NamedMutexTest, AMissingSettingsFolderIsMadeForTheLock) {
    const std::string folder = home_.path() + "/not/yet";
    testsupport::ScopedVariable home("NOMLET2_HOME", folder.c_str());
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(access((folder + "/" + platform::lockFileName(u"game")).c_str(), F_OK), 0);
    EXPECT_EQ(lastErrorInChild(u"game"), int(kAlreadyExists));
    CloseHandle(mutex);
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

TEST_F(NamedMutexTest, NamesWithPathCharactersStayInsideTheFolderAndStayDistinct) {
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
    EXPECT_NE(stat((home_.path() + "/../escape").c_str(), &outside), 0);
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

// On a settings folder that cannot be used the name lies in the runtime folder, reached through no link
// another user made: past a player's link as XDG_RUNTIME_DIR nothing is made, and /tmp/nomlet2-UID
// (here a scratch stand-in) keeps the copies apart. The copy that plays says what the folder costs once;
// the one that finds the name taken says nothing of it.
TEST_F(NamedMutexTest, OnAnUnusableFolderTheNameLiesInTheRuntimeFolderPastNoPlayersLink) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user's needs root to make";
    testsupport::ScratchDirectory scratch;
    const std::string elsewhere = scratch.path() + "/elsewhere";
    const std::string runtime = scratch.path() + "/runtime";
    const std::string temporary = scratch.path() + "/tmp";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), runtime.c_str()), 0);
    ASSERT_EQ(lchown(runtime.c_str(), 65534, 65534), 0);
    std::ofstream(home_.path() + "/file") << "not a folder";
    testing::internal::CaptureStderr();
    const pid_t child = fork();
    if (child == 0) {
        setenv("NOMLET2_HOME", (home_.path() + "/file/nomlet2").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        platform::setSharedTemporaryFolder(temporary);
        platform::settingsFolderLock().take(platform::configDir());
        HANDLE first = CreateMutexW(nullptr, FALSE, u"game");
        const bool played = first && GetLastError() != kAlreadyExists;
        _exit(played && lastErrorInChild(u"game") == int(kAlreadyExists) ? 0 : 1);
    }
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child;
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(messages.find("nothing is saved this run"), std::string::npos) << messages;
    EXPECT_TRUE(testsupport::entriesOf(elsewhere).empty()) << "made past the player's link";
    const std::vector<std::string> locks = testsupport::entriesOf(temporary + "/nomlet2-0");
    EXPECT_EQ(locks.size(), 1u);
}

// A relative settings folder the player cannot follow to its end (a step they may not enter) is two
// folders in two working folders: its lock in the runtime folder is keyed by the absolute path, not by
// the text. Root passes every step, so the player runs it, in a child.
TEST_F(NamedMutexTest, AnUnreachableRelativeFolderInTwoWorkingFoldersIsTwoFolders) {
    constexpr uid_t kPlayer = 65534;
    if (geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root";
    // Folders the child reaches as it reaches the build tree, whatever TMPDIR is.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.path().c_str(), 0711), 0);
    if (const std::string why = testsupport::whyUserCannotReach(kPlayer, scratch.path()); !why.empty())
        GTEST_SKIP() << why;
    for (const char* name : {"runtime", "one", "two"}) {
        ASSERT_EQ(mkdir((scratch.path() + "/" + name).c_str(), 0700), 0);
        ASSERT_EQ(chown((scratch.path() + "/" + name).c_str(), kPlayer, kPlayer), 0);
    }
    for (const char* working : {"one", "two"}) {
        ASSERT_EQ(mkdir((scratch.path() + "/" + working + "/shut").c_str(), 0700), 0);
    }
    testing::internal::CaptureStderr();
    const pid_t child = fork();
    if (child == 0) {
        if (!testsupport::becomeUser(kPlayer) || chdir((scratch.path() + "/one").c_str()) != 0)
            _exit(2);
        setenv("NOMLET2_HOME", "shut/nomlet2", 1);
        setenv("XDG_RUNTIME_DIR", (scratch.path() + "/runtime").c_str(), 1);
        platform::settingsFolderLock().take(platform::configDir());
        HANDLE first = CreateMutexW(nullptr, FALSE, u"game");
        const bool played = first && GetLastError() != kAlreadyExists;
        const bool keptOut = lastErrorInChild(u"game") == int(kAlreadyExists);
        const bool elsewhereFree =
            chdir((scratch.path() + "/two").c_str()) == 0 && lastErrorInChild(u"game") == 0;
        _exit(played && keptOut && elsewhereFree ? 0 : 1);
    }
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child;
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << messages;
}

// Whatever was put where the lock file goes is moved aside once, never opened or followed, and the
// name still keeps the processes on the folder apart.
TEST_F(NamedMutexTest, SomethingElseAtTheLockFileIsMovedAsideAndTheNameStillWorks) {
    struct Case {
        const char* name;
        std::function<void(const std::string& lock, const std::string& outside)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a link",
         [](const std::string& lock, const std::string& outside) { symlink(outside.c_str(), lock.c_str()); },
         "is a symbolic link"},
        {"a folder", [](const std::string& lock, const std::string&) { mkdir(lock.c_str(), 0700); },
         "is not a file"},
        {"a FIFO", [](const std::string& lock, const std::string&) { mkfifo(lock.c_str(), 0600); },
         "is not a file"},
    };
    testsupport::ScratchDirectory scratch;
    const std::string outside = scratch.path() + "/outside";
    std::ofstream(outside) << "kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchHome folder;
        const std::string lock = folder.path() + "/" + platform::lockFileName(u"game");
        c.make(lock, outside);
        testing::internal::CaptureStderr();
        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"game");
        std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_NE(mutex, nullptr);
        EXPECT_NE(GetLastError(), kAlreadyExists);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find(c.why), std::string::npos) << messages;
        struct stat info {};
        ASSERT_EQ(lstat(lock.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(lstat((lock + ".bad").c_str(), &info), 0) << "kept aside";
        EXPECT_EQ(lastErrorInChild(u"game"), int(kAlreadyExists));
        CloseHandle(mutex);
    }
    std::ifstream kept(outside);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept") << "the link's target is left alone";
}

// On NFS flock is a whole-file fcntl lock that belongs to the process: a second descriptor of the
// lock file would get it again, and closing that one would drop it. Started by the test below, with
// the stand-in for such locks (tests/helpers/LockStandIn.c); skipped when run on its own.
TEST_F(NamedMutexTest, OnANetworkHomeASecondHandleInTheProcessNeitherTakesTheNameNorDropsIt) {
    if (!std::getenv(kOnNetworkHome))
        GTEST_SKIP() << "runs only in the process the next test starts";
    HANDLE first = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(GetLastError(), kAlreadyExists);
    HANDLE second = CreateMutexW(nullptr, FALSE, u"game");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), kAlreadyExists);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(lastErrorInChild(u"game"), int(kAlreadyExists)) << "closing the second handle dropped the lock";
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(lastErrorInChild(u"game"), 0);
}

TEST_F(NamedMutexTest, OnANetworkHomeTheProcessThatHoldsANameKeepsItWhateverItsOtherHandlesDo) {
    if (std::getenv(kOnNetworkHome))
        GTEST_SKIP() << "this process is the one started";
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    EXPECT_TRUE(testsupport::runChildTest(
        "NamedMutexTest.OnANetworkHomeASecondHandleInTheProcessNeitherTakesTheNameNorDropsIt",
        {std::string(kOnNetworkHome) + "=1", std::string("LD_PRELOAD=") + NOMLET2_LOCK_STAND_IN,
         "NOMLET2_TEST_LOCKS=nfs",
         // The stand-in is loaded before the sanitizers' runtime, which refuses to start unless told.
         "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0"}));
}

} // namespace
