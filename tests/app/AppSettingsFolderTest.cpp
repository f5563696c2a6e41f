// The settings are kept on every home folder, by the built program: on a network home, whose locks
// need a file open for writing and whose renames take no flags, on a FUSE home, and on one that keeps
// no locks at all; in a folder where another user left the store and the lock files, or whose store the
// player may not read; and in a folder moved away while a copy runs. A folder the player may not write
// is said once, and the game plays without saving.

#include "OtherHomes.h"

#include "process/RuntimeDirectory.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using copies::Ended;
using copies::kDesktopArguments;
using copies::kEndLimit;
using copies::kStartLimit;
using copies::kStoredLaunches;
using copies::lines;
using copies::OneCopyTest;
using copies::runCopy;
using homes::BindMount;
using homes::kOtherUser;
using homes::readText;
using homes::runCopyAsOtherUser;
using homes::whyTheOtherUserCannotRun;
using homes::withLocks;
using homes::writeOtherUsersScript;
using homes::writeScript;
using testsupport::RunningProgram;

// NFS locks only what is open for writing, so the folder itself cannot be locked: a file in it is, and
// one copy runs and saves there as on a local disk.
TEST_F(OneCopyTest, OnANetworkHomeOneCopyRunsAndSavesAndTheOthersGiveWay) {
    storeEarlierRuns();
    const std::vector<std::string> network = withLocks("nfs");
    testing::internal::CaptureStderr();
    std::unique_ptr<RunningProgram> running = copies::startTogether(2, network);
    const std::string started = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(running) << started;
    EXPECT_EQ(started.find("cannot"), std::string::npos) << started;

    const Ended later = runCopy(kDesktopArguments, network);
    EXPECT_EQ(later.code, 0) << later.message;
    EXPECT_NE(later.message.find("another copy is already running on " + home()), std::string::npos)
        << later.message;
    const Ended scripted =
        runCopy({"--script", writeScript(home() + "/beside.script")}, withLocks("nfs", {}));
    EXPECT_EQ(scripted.code, 2) << scripted.message;

    running->signal(SIGTERM);
    EXPECT_EQ(running->exitCodeWithin(kEndLimit), std::optional<int>(0));
    EXPECT_EQ(storedLaunches(), kStoredLaunches + 1) << "not exactly one copy ran and saved";
    struct stat lock {};
    EXPECT_EQ(lstat((home() + "/settings.lock").c_str(), &lock), 0) << "the folder itself was locked";
}

// A home that keeps no locks at all costs no game: each run plays and saves, and says once that a
// copy started beside it is not kept out.
TEST_F(OneCopyTest, OnAHomeWithoutLocksEveryRunSavesAndSaysOnceThatNoOtherCopyIsKeptOut) {
    storeEarlierRuns();
    const std::string script = writeScript(home() + "/run.script");
    for (uint32_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Ended ended = runCopy({"--script", script}, withLocks("none", {}));
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_EQ(lines(ended.message), 1u) << ended.message;
        EXPECT_NE(ended.message.find("cannot lock the settings folder " + home()), std::string::npos)
            << ended.message;
        EXPECT_NE(ended.message.find("is not kept out"), std::string::npos) << ended.message;
        EXPECT_EQ(storedLaunches(), kStoredLaunches + run);
    }
}

// Another user's store and lock files in the player's folder (root's, left by an earlier version run as
// root), and a store that lost its read permission: the player's runs
// replace them with files of their own, 0600, and from then on the settings are kept again.
TEST_F(OneCopyTest, FilesThePlayerCannotOpenAreSetAsideAndTheSettingsAreKeptAgain) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        uid_t owner; // of the store and the lock files
        mode_t mode;
        const char* locks; // the file system's kind, or null for this one
    };
    const Case cases[] = {
        {"another user's files", 0, 0600, nullptr},
        {"another user's files on a network home", 0, 0600, "nfs"},
        {"the player's files with mode 000", kOtherUser, 0, nullptr},
        {"another user's files where renames take no flags", 0, 0600, "fuse"},
        {"the player's files with mode 000 on a network home", kOtherUser, 0, "nfs"},
    };
    const std::string gameLock = platform::lockFileName(u"nomlet_mr_game_mutex");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chown(folder.path().c_str(), kOtherUser, kOtherUser), 0);
        testsupport::ScopedVariable variable("NOMLET2_HOME", folder.path().c_str());
        restart();
        storeEarlierRuns();
        for (const std::string& name : {std::string("registry.reg"), std::string("registry.reg.lock"),
                                        std::string("settings.lock"), gameLock}) {
            const std::string file = folder.path() + "/" + name;
            ::close(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            ASSERT_EQ(chown(file.c_str(), c.owner, c.owner), 0);
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        }
        const std::string script = writeOtherUsersScript(folder.path());
        std::vector<std::string> environment;
        if (c.locks)
            environment = withLocks(c.locks, environment);

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const auto [code, message] = runCopyAsOtherUser(folder.path(), {"--script", script}, environment);
            EXPECT_EQ(code, 0) << message;
            for (const char* failure : {"cannot keep", "cannot open", "cannot save", "cannot lock"})
                EXPECT_EQ(message.find(failure), std::string::npos) << message;
            if (run == 2) {
                EXPECT_EQ(message, "") << "the first run's files are the player's own";
            }
        }
        struct stat store {};
        ASSERT_EQ(stat((folder.path() + "/registry.reg").c_str(), &store), 0);
        EXPECT_EQ(store.st_uid, kOtherUser);
        EXPECT_EQ(store.st_mode & 0777, 0600u);
        struct stat kept {};
        EXPECT_EQ(stat((folder.path() + "/registry.reg.bad").c_str(), &kept), 0) << "the old store is kept";
        EXPECT_EQ(kept.st_uid, c.owner);
        // The first run started on the defaults, the second went on from what the first saved.
        EXPECT_EQ(storedLaunches(), 2u);
        restart();
    }
}

// What was saved at the store is a file, not a link, owner-only and user's; what stood there is kept as
// registry.reg.bad, still the link it was.
void expectALinkSetAsideAndTheStoreSaved(const std::string& folder, uid_t user) {
    struct stat store {};
    ASSERT_EQ(lstat((folder + "/registry.reg").c_str(), &store), 0);
    EXPECT_TRUE(S_ISREG(store.st_mode));
    EXPECT_EQ(store.st_uid, user);
    EXPECT_EQ(store.st_mode & 0777, 0600u);
    struct stat kept {};
    ASSERT_EQ(lstat((folder + "/registry.reg.bad").c_str(), &kept), 0);
    EXPECT_TRUE(S_ISLNK(kept.st_mode));
}

// A player may plant registry.reg as a link to any file; a run as root on the player's folder (sudo
// keeping the player's home) runs as the player, so it cannot write through it to root's file. The
// link is set aside, the file it leads to stays as it was with nothing made beside it, and the settings
// are saved in the folder, as the player's file.
TEST_F(OneCopyTest, ARunAsRootNeverWritesThroughALinkThePlayerPlanted) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    // Folders the player reaches as they reach the program, whatever TMPDIR is.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory folder;
    testsupport::ScratchDirectory rootsOwn;
    const std::string victim = rootsOwn.path() + "/victim";
    std::ofstream(victim) << "root's own\n";
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.path().c_str(), kOtherUser, kOtherUser), 0);
    const std::string link = folder.path() + "/registry.reg";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    const std::string script = folder.path() + "/" + writeOtherUsersScript(folder.path());
    const std::string runtime = homes::runtimeFolderOf(folder.path());
    testsupport::ScopedVariable variable("NOMLET2_HOME", folder.path().c_str());
    restart();

    const Ended ended = runCopy({"--script", script}, {runtime});
    EXPECT_EQ(ended.code, 0) << ended.message;
    EXPECT_NE(ended.message.find("moved aside to " + link + ".bad"), std::string::npos) << ended.message;
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "root's own\n");
    EXPECT_EQ(testsupport::entriesOf(rootsOwn.path()), std::vector<std::string>{"victim"})
        << "something made beside it";
    expectALinkSetAsideAndTheStoreSaved(folder.path(), kOtherUser);
    EXPECT_EQ(storedLaunches(), 1u) << "the run started on the defaults and saved";
    restart();
}

// A link the player cannot use (root's link to a root-only file, a link to a FIFO) is set aside and the
// settings are kept from the first run on; the player's own link to their own file (from a folder of
// dotfiles, say) is written through and stays.
TEST_F(OneCopyTest, APlayersRunSetsAsideALinkItCannotUseAndWritesThroughItsOwn) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    enum class Target { RootOnlyFile, Fifo, OwnFile };
    struct Case {
        const char* name;
        Target target;
        uid_t linkOwner;
    };
    const Case cases[] = {
        {"root's link to a root-only file", Target::RootOnlyFile, 0},
        {"the player's link to a FIFO", Target::Fifo, kOtherUser},
        {"the player's link to their own file", Target::OwnFile, kOtherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chown(folder.path().c_str(), kOtherUser, kOtherUser), 0);
        const std::string dotfiles = folder.path() + "/dotfiles";
        ASSERT_EQ(mkdir(dotfiles.c_str(), 0700), 0);
        const std::string target = dotfiles + "/registry.reg";
        const std::string link = folder.path() + "/registry.reg";
        if (c.target == Target::Fifo) {
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        } else {
            std::ofstream{target};
            ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        }
        if (c.target != Target::RootOnlyFile) {
            ASSERT_EQ(chown(dotfiles.c_str(), kOtherUser, kOtherUser), 0);
            ASSERT_EQ(chown(target.c_str(), kOtherUser, kOtherUser), 0);
        }
        // Relative, as the program run inside the folder reads it.
        ASSERT_EQ(symlink("dotfiles/registry.reg", link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        const std::string script = writeOtherUsersScript(folder.path());
        testsupport::ScopedVariable variable("NOMLET2_HOME", folder.path().c_str());
        restart();

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const auto [code, message] = runCopyAsOtherUser(folder.path(), {"--script", script}, {});
            EXPECT_EQ(code, 0) << message;
            EXPECT_EQ(message.find("cannot"), std::string::npos) << message;
            if (run == 2 || c.target == Target::OwnFile) {
                EXPECT_EQ(message, "");
            }
        }
        {
            // A linked store is read from its own folder: this test runs as root, who follows no link of
            // the player's.
            const std::string stored = c.target == Target::OwnFile ? dotfiles : folder.path();
            testsupport::ScopedVariable read("NOMLET2_HOME", stored.c_str());
            EXPECT_EQ(storedLaunches(), 2u) << "the first run's launch was not kept";
        }
        if (c.target == Target::OwnFile) {
            struct stat store {};
            ASSERT_EQ(lstat(link.c_str(), &store), 0);
            EXPECT_TRUE(S_ISLNK(store.st_mode)) << "the player's own link stays";
            ASSERT_EQ(lstat(target.c_str(), &store), 0);
            EXPECT_TRUE(S_ISREG(store.st_mode));
            EXPECT_EQ(store.st_uid, kOtherUser);
        } else {
            expectALinkSetAsideAndTheStoreSaved(folder.path(), kOtherUser);
            struct stat untouched {};
            ASSERT_EQ(lstat(target.c_str(), &untouched), 0);
            EXPECT_EQ(untouched.st_uid, c.target == Target::Fifo ? kOtherUser : 0u);
        }
        restart();
    }
}

// A copy works inside the folder it opened. Moved away while the copy runs, with a new folder made at
// its path and a later copy run there, each copy's launch ends up in its own folder.
TEST_F(OneCopyTest, ACopyWhoseFolderIsMovedAwaySavesIntoItAndALaterCopyIntoTheNewOne) {
    constexpr uint32_t kNewFolderLaunches = 20;
    const std::string folder = home() + "/settings";
    const std::string moved = home() + "/settings-moved";
    const std::string script = writeScript(home() + "/later.script");
    testsupport::ScopedVariable variable("NOMLET2_HOME", folder.c_str());
    restart();
    storeEarlierRuns();
    RunningProgram first(kDesktopArguments, testsupport::offscreenDesktop());
    ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, first, kStartLimit))
        << "the first copy did not start";

    ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
    storeEarlierRuns(kNewFolderLaunches); // makes the new folder
    const Ended later = runCopy({"--script", script}, {});
    EXPECT_EQ(later.code, 0) << later.message;
    first.signal(SIGTERM);
    EXPECT_EQ(first.exitCodeWithin(kEndLimit), std::optional<int>(0));

    EXPECT_EQ(storedLaunches(), kNewFolderLaunches + 1) << "the later copy's folder";
    testsupport::ScopedVariable movedHome("NOMLET2_HOME", moved.c_str());
    EXPECT_EQ(storedLaunches(), kStoredLaunches + 1) << "the first copy's folder, moved";
    restart();
}

// What stands where the game keeps a file of its own, put there before a copy starts.
struct Planted {
    const char* name;
    const char* file; // its name in the settings folder
    const char* kept; // the name it is to be kept under, or null when the game uses it as it is
    std::function<void(const std::string& path)> plant;
    bool store;                         // the settings file, whose earlier values go with it
    bool lockedOnlyWhereTheFolderIsNot; // the folder's own lock file: the folder itself is locked first
};

std::string mutexFile() {
    return platform::lockFileName(u"nomlet_mr_game_mutex");
}

void plantFolder(const std::string& path) {
    unlink(path.c_str());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(mkdir((path + "/inside").c_str(), 0700), 0);
}

// Another user's file that the tester, root, can open all the same (a tester who is not root makes it
// their own, which the game uses alike).
void plantOthersFile(const std::string& path) {
    ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
    }
}

const Planted kPlanted[] = {
    {"a folder at the store, and one at its first set-aside name", "registry.reg", "registry.reg.bad.1",
     [](const std::string& path) {
         plantFolder(path);
         plantFolder(path + ".bad");
     },
     true, false},
    {"a link at the folder's lock file", "settings.lock", "settings.lock.bad",
     [](const std::string& path) { ASSERT_EQ(symlink("elsewhere", path.c_str()), 0); }, false, true},
    {"another user's folder lock file that the game can open", "settings.lock", nullptr, plantOthersFile,
     false, true},
    {"a folder at the game's mutex file", "", ".bad", plantFolder, false, false},
    {"another user's mutex file that the game can open", "", nullptr, plantOthersFile, false, false},
};

class FileSystemTest : public OneCopyTest {
protected:
    // Plants what stands where the game keeps a file in the settings folder, runs a copy on the desktop
    // there (a script started beside it must find the folder in use: the lock is held) and ends it:
    // what was planted is kept aside and a file of the player's own stands in its place, or a lock file
    // the game can open is used as it is without a word; the run's launch is saved and no line says
    // that something failed.
    void expectSetAsideOrUsedAndSaved(const Planted& planted, const std::vector<std::string>& environment) {
        SCOPED_TRACE(planted.name);
        storeEarlierRuns();
        const std::string name = planted.file[0] ? planted.file : mutexFile();
        const std::string file = home() + "/" + name;
        planted.plant(file);
        struct stat before {};
        ASSERT_EQ(lstat(file.c_str(), &before), 0);
        testsupport::ScratchDirectory scratch;
        const std::string errors = scratch.path() + "/errors";
        const int errorOutput = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(errorOutput, 0);
        {
            RunningProgram running(kDesktopArguments, environment, errorOutput);
            ::close(errorOutput);
            ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, running, kStartLimit))
                << "the copy did not start: " << readText(errors);
            const Ended beside =
                runCopy({"--script", writeScript(scratch.path() + "/beside.script")}, environment);
            EXPECT_EQ(beside.code, 2) << "the folder is not locked: " << beside.message;
            running.signal(SIGTERM);
            EXPECT_EQ(running.exitCodeWithin(kEndLimit), std::optional<int>(0));
        }
        const std::string said = readText(errors);
        EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
        EXPECT_EQ(storedLaunches(), planted.store ? 1u : kStoredLaunches + 1);
        struct stat now {};
        ASSERT_EQ(lstat(file.c_str(), &now), 0);
        EXPECT_TRUE(S_ISREG(now.st_mode));
        if (!planted.kept) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(now.st_ino, before.st_ino) << "not used as it was";
            EXPECT_EQ(now.st_uid, before.st_uid);
            EXPECT_NE(lstat((file + ".bad").c_str(), &now), 0) << "something was kept aside";
            return;
        }
        EXPECT_EQ(now.st_uid, geteuid());
        struct stat kept {};
        const std::string keptName = planted.file[0] ? planted.kept : name + planted.kept;
        ASSERT_EQ(lstat((home() + "/" + keptName).c_str(), &kept), 0) << "not kept aside: " << said;
        EXPECT_EQ(kept.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(kept.st_ino, before.st_ino) << "another thing was kept";
    }
};

// NFS and most FUSE file systems refuse every rename flag, the one that keeps a rename from replacing
// anything among them: what stands where the game keeps its files and cannot be used is set aside there
// all the same, and a lock file the game can open is used whoever owns it.
TEST_F(FileSystemTest, WhatTheGameCannotUseIsSetAsideAndALockFileItCanOpenIsUsedWhereRenamesTakeNoFlags) {
    for (const char* kind : {"nfs", "fuse"}) {
        SCOPED_TRACE(kind);
        for (const Planted& planted : kPlanted) {
            // Where the folder itself is locked, its lock file is never looked at.
            if (planted.lockedOnlyWhereTheFolderIsNot && std::string(kind) != "nfs")
                continue;
            testsupport::ScratchHome folder;
            expectSetAsideOrUsedAndSaved(planted, withLocks(kind));
        }
    }
}

// The same on a real FUSE file system, where one can be mounted.
TEST_F(FileSystemTest, WhatTheGameCannotUseIsSetAsideAndALockFileItCanOpenIsUsedOnABindfsMount) {
    std::string why;
    BindMount mount("", &why);
    if (!mount.mounted())
        GTEST_SKIP() << why;
    const std::string& point = mount.point();
    for (const Planted& planted : kPlanted) {
        if (planted.lockedOnlyWhereTheFolderIsNot)
            continue;
        const std::string folder = point + "/" + std::to_string(&planted - kPlanted);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        testsupport::ScopedVariable variable("NOMLET2_HOME", folder.c_str());
        restart();
        expectSetAsideOrUsedAndSaved(planted, testsupport::offscreenDesktop());
    }
    restart();
}

// The start's check that the folder can be written makes a named file where no nameless one can be
// made, as on FUSE. Closed before it is removed, it never becomes one of the hidden files FUSE keeps for
// a file removed while open: none is ever made in the folder, run after run.
TEST_F(OneCopyTest, OnABindfsMountTheStartsWriteCheckMakesNoHiddenFile) {
    std::string why;
    BindMount mount("", &why);
    if (!mount.mounted())
        GTEST_SKIP() << why;
    const std::string folder = mount.point() + "/nomlet2";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // Watched in the folder the mount shows, where bindfs renames what it hides.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (mount.source() + "/nomlet2").c_str(), IN_CREATE | IN_MOVED_TO), 0);
    testsupport::ScopedVariable variable("NOMLET2_HOME", folder.c_str());
    testsupport::ScratchDirectory scratch;
    const std::string script = writeScript(scratch.path() + "/run.script");
    for (int run = 1; run <= 2; ++run) {
        const Ended ended = runCopy({"--script", script}, {});
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_EQ(ended.message, "");
    }
    std::vector<std::string> made;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t length; (length = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0)
                made.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_FALSE(made.empty()) << "nothing was seen made in the folder";
    for (const std::string& name : made)
        EXPECT_FALSE(name.starts_with(".fuse_hidden")) << name;
}

// On a home that shows every file as another user's (bindfs --force-user, sshfs without idmap, CIFS
// mounted with another uid=), even the ones a run has just made, the owner says nothing: the game's lock
// files are used as they are. No run says a word or sets anything aside, the folder keeps the names the
// first run left, and every run's settings are saved.
class ShownOwnerTest : public OneCopyTest {
protected:
    // Three runs started as runner inside folder, on the settings folder named by relative (to folder),
    // which is the test's own; runsAs is the user the runs go on as, whose the settings folder and the
    // runtime folder are made first.
    void expectQuietRunsThatSave(const std::string& folder, const std::string& relative,
                                 std::vector<std::string> environment, uid_t runner, uid_t runsAs) {
        storeEarlierRuns();
        for (const std::string& name : testsupport::entriesOf(home()))
            ASSERT_EQ(chown((home() + "/" + name).c_str(), runsAs, runsAs), 0) << name;
        ASSERT_EQ(chown(home().c_str(), runsAs, runsAs), 0);
        // The runs reach the build tree as they reach the program, whatever TMPDIR is.
        testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
        testsupport::ScratchDirectory scratch;
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        const std::string script = writeScript(scratch.path() + "/run.script");
        environment.push_back(homes::runtimeFolderOf(scratch.path(), runsAs));
        std::vector<std::string> first;
        for (uint32_t run = 1; run <= 3; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const Ended ended =
                runCopyAsOtherUser(folder, {"--script", script}, environment, relative, runner);
            EXPECT_EQ(ended.code, 0) << ended.message;
            EXPECT_EQ(ended.message, "");
            const std::vector<std::string> names = testsupport::entriesOf(home());
            if (run == 1)
                first = names;
            EXPECT_EQ(names, first);
            EXPECT_EQ(storedLaunches(), kStoredLaunches + run);
        }
        EXPECT_EQ(first, (std::vector<std::string>{mutexFile(), "registry.reg"}));
    }
};

// The player is a user that is neither root (who would run as the owner shown) nor the one shown.
TEST_F(ShownOwnerTest, OnAHomeWhereEveryFileShowsAnotherOwnerRunsSayNothingSetNothingAsideAndSave) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    char* folder = realpath(home().c_str(), nullptr);
    ASSERT_NE(folder, nullptr);
    const std::string shown = folder;
    free(folder);
    const uid_t player = homes::userWithoutAnEntry();
    // sshfs without idmap: another owner on every file, and no access check of its own.
    expectQuietRunsThatSave(home(), ".", withLocks("sshfs", {}, shown), player, player);
}

// The kernel lets only the owner a bindfs mount shows change a file's mode, which every save does, so
// only root could play there as another user; a run as root runs as the owner shown, and is quiet
// and saves as any player's run on their own home.
TEST_F(ShownOwnerTest, OnABindfsMountThatShowsEveryFileAsNobodysARunAsRootRunsAsNobodyAndSaves) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    std::string why;
    BindMount mount("--force-user=" + std::to_string(kOtherUser), &why);
    if (!mount.mounted())
        GTEST_SKIP() << why;
    const std::string folder = mount.point() + "/nomlet2";
    testsupport::ScopedVariable variable("NOMLET2_HOME", folder.c_str());
    restart();
    expectQuietRunsThatSave(mount.point(), "nomlet2", {}, 0, kOtherUser);
    struct stat lock {};
    ASSERT_EQ(stat((mount.source() + "/nomlet2/" + mutexFile()).c_str(), &lock), 0);
    EXPECT_EQ(lock.st_uid, kOtherUser) << "the run made its files as root";
    restart();
}

// What keeps the player from using the settings folder fully is said once, in one line that names the
// cause and what it costs, and nothing follows it, alike on every file system. A folder the player may
// not write (root's, left by a run under sudo) is played on and left as it was, on a local disk, on a
// network home and on a FUSE home that answers every access question with yes (sshfs), where only a
// file made tells. A folder the player may not enter is played on without it. A lock file on a network
// home that cannot be moved aside (another user's, in a folder open to all with the sticky bit, as /tmp
// is) costs only the guard: the settings are saved, and no placeholder is left behind.
TEST_F(OneCopyTest, WhatKeepsThePlayerFromUsingTheFolderFullyIsSaidOnceInOneLine) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        const char* locks;             // the file system's kind, or empty for this one
        mode_t mode;                   // of root's folder; 01777 has root's lock file in it
        std::vector<std::string> said; // after the folder's name, "." to the program run inside it
        bool saved;
    };
    const std::vector<std::string> notWritten = {" cannot be written (Permission denied)",
                                                 "not saved this run"};
    const Case cases[] = {
        {"root's folder", "", 0755, notWritten, false},
        {"root's folder on a network home", "nfs", 0755, notWritten, false},
        {"root's folder on a FUSE home without an access check", "sshfs", 0755, notWritten, false},
        {"root's folder the player may not enter",
         "",
         0700,
         {" cannot be entered (Permission denied)", "the game runs on its default settings",
          "nothing is saved"},
         false},
        {"root's lock file in a folder open to all with the sticky bit on a network home",
         "nfs",
         01777,
         {"/settings.lock belongs to another user and cannot be opened (Permission denied); cannot keep "
          "settings.lock aside (Operation not permitted)",
          "is not kept out"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runtime folder in the build tree, which that user reaches when it reaches the program,
        // whatever TMPDIR is.
        testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
        testsupport::ScratchDirectory folder;
        testsupport::ScopedVariable variable("NOMLET2_HOME", folder.path().c_str());
        restart();
        storeEarlierRuns();
        const std::string store = folder.path() + "/registry.reg";
        ASSERT_EQ(chmod(store.c_str(), 0644), 0);
        if (c.mode & S_ISVTX) {
            ASSERT_EQ(chown(store.c_str(), kOtherUser, kOtherUser), 0);
            ::close(::open((folder.path() + "/settings.lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        }
        ASSERT_EQ(chmod(folder.path().c_str(), c.mode), 0);
        const std::string before = readText(store);
        const std::vector<std::string> names = testsupport::entriesOf(folder.path());
        testsupport::ScratchDirectory runtime;
        ASSERT_EQ(chown(runtime.path().c_str(), kOtherUser, kOtherUser), 0);
        const std::string script = writeOtherUsersScript(runtime.path());
        std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime.path(),
                                                "HOME=" + runtime.path()};
        if (c.locks[0])
            environment = withLocks(c.locks, environment);

        const auto [code, message] =
            runCopyAsOtherUser(folder.path(), {"--script", runtime.path() + "/" + script}, environment);
        EXPECT_EQ(code, 0) << message;
        EXPECT_EQ(lines(message), 1u) << message;
        for (const std::string& part : c.said) {
            const std::string whole = part.starts_with(" ") || part.starts_with("/") ? "." + part : part;
            EXPECT_NE(message.find(whole), std::string::npos) << whole << " is not said: " << message;
        }
        if (c.saved) {
            EXPECT_EQ(storedLaunches(), kStoredLaunches + 1);
        } else {
            EXPECT_EQ(readText(store), before) << "the store was changed";
            EXPECT_EQ(testsupport::entriesOf(folder.path()), names) << "something was made or left there";
        }
        struct stat placeholder {};
        EXPECT_NE(lstat((folder.path() + "/settings.lock.bad").c_str(), &placeholder), 0) << "left behind";
        restart();
    }
}

// A FUSE mount that only the user who mounted it may enter (bindfs without allow_other, mounted by
// root) answers even a look at it with EACCES: the player's game says in one line that the settings
// folder cannot be reached there, plays on its defaults, and makes nothing.
TEST_F(OneCopyTest, AFuseMountThePlayerMayNotEnterIsSaidInOneLineAndTheGamePlaysWithoutIt) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    // In the build tree, which the player reaches as they reach the program: their runtime folder is
    // there.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    std::string why;
    BindMount mount("--no-allow-other", &why);
    if (!mount.mounted())
        GTEST_SKIP() << why;
    ASSERT_EQ(chmod(mount.folder().c_str(), 0755), 0);
    ASSERT_EQ(chown(mount.source().c_str(), kOtherUser, kOtherUser), 0);
    const std::string script = writeOtherUsersScript(mount.folder());

    const auto [code, message] = runCopyAsOtherUser(
        mount.folder(), {"--script", script}, {homes::runtimeFolderOf(mount.folder())}, "mounted/nomlet2");
    EXPECT_EQ(code, 0) << message;
    EXPECT_EQ(lines(message), 1u) << message;
    EXPECT_NE(message.find("the settings folder mounted/nomlet2 cannot be reached: mounted cannot be entered "
                           "(Permission denied)"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("nothing is saved this run"), std::string::npos) << message;
    EXPECT_TRUE(testsupport::entriesOf(mount.source()).empty());
}

} // namespace
