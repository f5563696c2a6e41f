// The runtime folder, where the copies of the program meet, is a private folder of the user's reached
// through no link another user made: one that cannot be used gives way to /tmp/nomlet2-UID, and where
// that cannot be used either a private folder of the program's own is said once.

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process/RuntimeDirectory.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

// /tmp/nomlet2-UID is made in a scratch folder for the scope, never in the real /tmp.
class ScopedTemporaryFolder {
public:
    explicit ScopedTemporaryFolder(const std::string& folder) { platform::setSharedTemporaryFolder(folder); }
    ~ScopedTemporaryFolder() { platform::setSharedTemporaryFolder(""); }
    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;
};

std::string temporaryName() {
    return "nomlet2-" + std::to_string(geteuid());
}

TEST(RuntimeDirectory, IsAPrivateFolderUnderTheUsersRuntimeFolderSpeltWithSingleSlashes) {
    testsupport::ScratchDirectory scratch;
    for (const std::string& given : {scratch.path(), "/" + scratch.path() + "//"}) {
        SCOPED_TRACE(given);
        testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", given.c_str());
        const platform::RuntimeFolder folder = platform::runtimeFolder();
        EXPECT_EQ(folder.path, scratch.path() + "/nomlet2");
        struct stat info {};
        ASSERT_EQ(stat(folder.path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        struct stat reached {};
        ASSERT_EQ(stat(folder.reached.c_str(), &reached), 0) << folder.reached;
        EXPECT_EQ(reached.st_ino, info.st_ino);
        EXPECT_EQ(platform::shownRuntimePath(folder.reached + "/windows.sock"),
                  folder.path + "/windows.sock");
    }
}

// A name made in the runtime folder through its reached path lands in the folder checked, even after
// another folder is swapped in at its path.
TEST(RuntimeDirectory, TheReachedPathNamesTheFolderCheckedWhateverStandsAtItsPathLater) {
    testsupport::ScratchDirectory scratch;
    testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    const platform::RuntimeFolder folder = platform::runtimeFolder();
    ASSERT_GE(folder.fd, 0);
    ASSERT_EQ(rename(folder.path.c_str(), (scratch.path() + "/moved").c_str()), 0);
    ASSERT_EQ(mkdir(folder.path.c_str(), 0700), 0);
    ASSERT_EQ(close(open((folder.reached + "/made").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)), 0);
    EXPECT_EQ(testsupport::entriesOf(scratch.path() + "/moved"), std::vector<std::string>{"made"});
    EXPECT_TRUE(testsupport::entriesOf(folder.path).empty());
}

// An XDG_RUNTIME_DIR the user may search but not read (mode 0300) serves: it is only searched. Root
// reads any folder, so the run is the other user's, in a child.
TEST(RuntimeDirectory, ARuntimeFolderThatMayOnlyBeSearchedServes) {
    if (geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root";
    // Folders the child reaches as it reaches the build tree, whatever TMPDIR is.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.path().c_str(), 0711), 0);
    if (const std::string why = testsupport::whyUserCannotReach(kOtherUser, scratch.path()); !why.empty())
        GTEST_SKIP() << why;
    const std::string runtime = scratch.path() + "/runtime";
    ASSERT_EQ(mkdir(runtime.c_str(), 0300), 0);
    ASSERT_EQ(chown(runtime.c_str(), kOtherUser, kOtherUser), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (!testsupport::becomeUser(kOtherUser))
            _exit(2);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Nothing to fall back on: only the runtime folder can be the answer.
        platform::setSharedTemporaryFolder(scratch.path() + "/missing");
        _exit(platform::runtimeFolder().path == runtime + "/nomlet2" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat made {};
    ASSERT_EQ(lstat((runtime + "/nomlet2").c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, kOtherUser);
}

// What the runtime folder could be instead of a private folder of the user's: /tmp/nomlet2-UID is used
// in its place, without a word, and nothing is made where a refused link leads.
TEST(RuntimeDirectory, OneThatCannotBeUsedGivesWayToTheSharedTemporaryFolder) {
    struct Case {
        const char* name;
        std::function<void(const std::string& runtime, const std::string& scratch)> make;
        bool needsRoot;
        bool nothingMadeThere = false; // the runtime folder is another's, or others may write into it
    };
    const Case cases[] = {
        {"the runtime folder another user's",
         [](const std::string& runtime, const std::string&) {
             chown(runtime.c_str(), kOtherUser, kOtherUser);
         },
         true, true},
        {"the runtime folder open to others' writing",
         [](const std::string& runtime, const std::string&) { chmod(runtime.c_str(), 0777); }, false, true},
        {"open to others",
         [](const std::string& runtime, const std::string&) {
             mkdir((runtime + "/nomlet2").c_str(), 0755);
             chmod((runtime + "/nomlet2").c_str(), 0755);
         },
         false},
        {"a link of the user's own",
         [](const std::string& runtime, const std::string& scratch) {
             symlink((scratch + "/elsewhere").c_str(), (runtime + "/nomlet2").c_str());
         },
         false},
        {"a file",
         [](const std::string& runtime, const std::string&) {
             close(open((runtime + "/nomlet2").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
         },
         false},
        {"the runtime folder a link another user made",
         [](const std::string& runtime, const std::string& scratch) {
             rmdir(runtime.c_str());
             symlink((scratch + "/elsewhere").c_str(), runtime.c_str());
             lchown(runtime.c_str(), kOtherUser, kOtherUser);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0)
            continue;
        testsupport::ScratchDirectory scratch;
        const std::string runtime = scratch.path() + "/runtime";
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((scratch.path() + "/elsewhere").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((scratch.path() + "/tmp").c_str(), 01777), 0);
        c.make(runtime, scratch.path());
        testsupport::ScopedVariable variable("XDG_RUNTIME_DIR", runtime.c_str());
        ScopedTemporaryFolder temporary(scratch.path() + "/tmp");
        testing::internal::CaptureStderr();
        const platform::RuntimeFolder folder = platform::runtimeFolder();
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(folder.path, scratch.path() + "/tmp/" + temporaryName());
        EXPECT_EQ(messages, "");
        EXPECT_TRUE(testsupport::entriesOf(scratch.path() + "/elsewhere").empty()) << "made behind a link";
        if (c.nothingMadeThere) {
            EXPECT_TRUE(testsupport::entriesOf(runtime).empty()) << "made in the runtime folder";
        }
    }
}

// Where neither the runtime folder nor /tmp/nomlet2-UID can be used, a private folder of our own: said
// once, with both causes.
TEST(RuntimeDirectory, WhereNoSharedFolderCanBeUsedAPrivateOneIsSaidOnce) {
    testsupport::ScratchDirectory scratch;
    const std::string runtime = scratch.path() + "/runtime";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((runtime + "/nomlet2").c_str(), 0755), 0);
    ASSERT_EQ(chmod((runtime + "/nomlet2").c_str(), 0755), 0);
    ASSERT_EQ(symlink("elsewhere", (scratch.path() + "/" + temporaryName()).c_str()), 0);
    testsupport::ScopedVariable variable("XDG_RUNTIME_DIR", runtime.c_str());
    ScopedTemporaryFolder temporary(scratch.path());
    testing::internal::CaptureStderr();
    const platform::RuntimeFolder own = platform::runtimeFolder();
    const platform::RuntimeFolder again = platform::runtimeFolder();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(messages.find(runtime + "/nomlet2 may be entered by others (mode 0755)"), std::string::npos)
        << messages;
    EXPECT_NE(messages.find(scratch.path() + "/" + temporaryName() + " is a symbolic link"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("where no other copy is found"), std::string::npos) << messages;
    EXPECT_EQ(again.path, own.path);
    struct stat info {};
    ASSERT_EQ(lstat(own.path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A settings folder whose path cannot be resolved (a step is a loop of links, which stops root too) is
// keyed by its absolute path: the same relative text in two working folders is two folders.
TEST(RuntimeDirectory, AnUnresolvableRelativeSettingsFolderIsKeyedByItsAbsolutePath) {
    testsupport::ScratchDirectory scratch;
    std::vector<std::string> keys;
    char* before = getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    for (const char* working : {"one", "two"}) {
        const std::string folder = scratch.path() + "/" + working;
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(symlink("loop", (folder + "/loop").c_str()), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        keys.push_back(platform::settingsFolderKey("loop/nomlet2"));
        EXPECT_EQ(platform::settingsFolderKey("loop//nomlet2/"), keys.back()) << "spelt another way";
        EXPECT_EQ(platform::settingsFolderKey(folder + "/loop/nomlet2"), keys.back()) << "spelt in full";
    }
    EXPECT_EQ(chdir(before), 0);
    free(before);
    EXPECT_NE(keys[0], keys[1]);
}

// A settings folder past a folder the user may not enter is keyed by the path the walk resolved as far
// as it went, and the rest tidied: every spelling of it from one working folder is one folder, and so
// one copy. Root enters every folder, so the keys are the other user's, in a child.
TEST(RuntimeDirectory, EverySpellingOfAFolderPastOneThatCannotBeEnteredIsOneKey) {
    if (geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root";
    // A folder the other user can pass on the way to.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    if (const std::string why = testsupport::whyUserCannotReach(kOtherUser, scratch.path()); !why.empty())
        GTEST_SKIP() << why;
    for (const char* name : {"shut", "sub", "other"})
        ASSERT_EQ(mkdir((scratch.path() + "/" + name).c_str(), 0755), 0);
    ASSERT_EQ(chmod((scratch.path() + "/shut").c_str(), 0700), 0);
    ASSERT_EQ(symlink("shut", (scratch.path() + "/players-link").c_str()), 0);
    ASSERT_EQ(lchown((scratch.path() + "/players-link").c_str(), kOtherUser, kOtherUser), 0);
    const int folder = open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const pid_t child = fork();
    if (child == 0) {
        if (fchdir(folder) != 0 || !testsupport::becomeUser(kOtherUser))
            _exit(2);
        const std::string key = platform::settingsFolderKey("shut/nomlet2");
        for (const char* spelt : {"./shut/nomlet2", "sub/../shut/nomlet2", "shut//nomlet2/",
                                  "players-link/nomlet2", "shut/./deeper/../nomlet2"})
            if (platform::settingsFolderKey(spelt) != key)
                _exit(3);
        _exit(platform::settingsFolderKey("other/nomlet2") == key ? 4 : 0);
    }
    close(folder);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become the other user; 3: a spelling is another key; "
                                         "4: another folder has the same key";
}

} // namespace
