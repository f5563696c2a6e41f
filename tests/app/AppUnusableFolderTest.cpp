// A settings folder that cannot be used at all (one that cannot be made or entered, no home, a path too
// long) costs no game, by the built program: one line names the cause and what it costs, and the game
// plays on its default settings, saving nothing. One copy still runs on such a folder: its lock lies in
// the runtime folder, and a later copy gives way as on any other folder.

#include "OtherHomes.h"

#include "process/RuntimeDirectory.h"

#include <climits>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using copies::Ended;
using copies::kDesktopArguments;
using copies::kEndLimit;
using copies::lines;
using copies::OneCopyTest;
using copies::runCopy;
using copies::startTogether;
using homes::kOtherUser;
using homes::readText;
using homes::runCopyAsOtherUser;
using homes::runtimeFolderOf;
using homes::TemporaryFolderOf;
using homes::thisProcessesUserWithoutAnEntry;
using homes::userWithoutAnEntry;
using homes::whyTheOtherUserCannotRun;
using homes::withLocks;
using homes::writeScript;
using testsupport::RunningProgram;

constexpr char kCost[] = "; the game runs on its default settings, and nothing is saved this run\n";

// A relative path longer than the system takes, made of names that need not exist.
std::string pathTooLong() {
    std::string path = "long";
    while (path.size() <= PATH_MAX)
        path += "/" + std::string(200, 'd');
    return path;
}

// Run as the player (another user, or one without a home), on each folder it cannot use: the script
// plays to its last line (a screenshot taken there), the run ends with 0 and one line, and nothing is
// made where the folder would be.
TEST_F(OneCopyTest, AFolderThatCannotBeUsedIsSaidInOneLineAndTheScriptPlaysToItsEnd) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct stat nonexistent {};
    ASSERT_NE(stat("/nonexistent", &nonexistent), 0) << "a system account's home is there";
    const uid_t homeless = userWithoutAnEntry();
    const std::vector<std::string> noFolderNamed = {"NOMLET2_HOME=", "XDG_CONFIG_HOME="};
    struct Case {
        const char* name;
        uid_t user;
        std::string home; // NOMLET2_HOME, relative to the run's folder; empty for none
        std::vector<std::string> environment;
        std::string said; // before what it costs
    };
    const Case cases[] = {
        {"a folder that cannot be made under root's",
         kOtherUser,
         "roots/nomlet2",
         {},
         "cannot make the settings folder roots/nomlet2 (Permission denied)"},
        {"a system account's home that does not exist",
         kOtherUser,
         "",
         {"HOME=/nonexistent"},
         "cannot make the settings folder /nonexistent/.config/nomlet2 (Permission denied)"},
        {"a folder inside one the player may not enter",
         kOtherUser,
         "shut/nomlet2",
         {},
         "the settings folder shut/nomlet2 cannot be reached: shut cannot be entered (Permission denied)"},
        {"no home at all",
         homeless,
         "",
         {"HOME="},
         "there is no settings folder (no NOMLET2_HOME, XDG_CONFIG_HOME or HOME is set, and the password "
         "file gives no home)"},
        {"a path too long",
         kOtherUser,
         pathTooLong(),
         {},
         "cannot open the settings folder " + pathTooLong() + " (File name too long)"},
    };
    // Scratch folders in the build tree, which the player reaches as they reach the program, whatever
    // TMPDIR is.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(chown(folder.path().c_str(), c.user, c.user), 0);
        for (const char* roots : {"roots", "shut"}) {
            ASSERT_EQ(mkdir((folder.path() + "/" + roots).c_str(), 0755), 0);
        }
        ASSERT_EQ(chmod((folder.path() + "/shut").c_str(), 0700), 0);
        const std::string script = folder.path() + "/run.script";
        std::ofstream(script) << "frames 5\nscreenshot shot.png\nquit\n";
        ASSERT_EQ(chown(script.c_str(), c.user, c.user), 0);
        std::vector<std::string> environment = c.environment;
        if (c.home.empty())
            environment.insert(environment.end(), noFolderNamed.begin(), noFolderNamed.end());
        environment.push_back(runtimeFolderOf(folder.path(), c.user));

        const Ended ended =
            runCopyAsOtherUser(folder.path(), {"--script", "run.script"}, environment, c.home, c.user);
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_EQ(lines(ended.message), 1u) << ended.message;
        EXPECT_NE(ended.message.find(c.said + kCost), std::string::npos) << ended.message;
        struct stat shot {};
        EXPECT_EQ(stat((folder.path() + "/shot.png").c_str(), &shot), 0)
            << "the script did not run to its end";
        for (const char* roots : {"roots", "shut"}) {
            EXPECT_TRUE(testsupport::entriesOf(folder.path() + "/" + roots).empty()) << roots;
        }
    }
}

// Copies started on a folder that cannot be used (a file stands on its way, or its path is too long):
// one runs, a later copy on the desktop gives way to it with the usual line, and a script run beside it
// exits 2.
TEST_F(OneCopyTest, OnAFolderThatCannotBeUsedOneCopyRunsAndTheOthersGiveWay) {
    struct Case {
        const char* name;
        std::string folder;
    };
    const Case cases[] = {
        {"a file on the way", home() + "/file/nomlet2"},
        {"a path too long", home() + "/" + pathTooLong()},
    };
    std::ofstream(home() + "/file") << "not a folder\n";
    testsupport::ScratchDirectory scratch;
    const std::string script = writeScript(scratch.path() + "/beside.script");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the copies, and for this process, which asks for the kept copy's window as they do.
        testsupport::ScopedVariable variable("NOMLET2_HOME", c.folder.c_str());
        std::unique_ptr<RunningProgram> running = startTogether(2);
        ASSERT_TRUE(running);

        // A copy that gives way says only that: not what the folder would have cost it.
        const Ended later = runCopy(kDesktopArguments);
        EXPECT_EQ(later.code, 0) << later.message;
        EXPECT_EQ(lines(later.message), 1u) << later.message;
        EXPECT_NE(later.message.find("another copy is already running on " + c.folder + "; "),
                  std::string::npos)
            << later.message;
        const Ended scripted = runCopy({"--script", script}, {});
        EXPECT_EQ(scripted.code, 2) << scripted.message;
        EXPECT_EQ(lines(scripted.message), 1u) << scripted.message;
        EXPECT_NE(scripted.message.find("the settings folder " + c.folder + " is in use"), std::string::npos)
            << scripted.message;

        running->signal(SIGTERM);
        EXPECT_EQ(running->exitCodeWithin(kEndLimit), std::optional<int>(0));
        // Once it has ended, a copy on the folder plays again.
        const Ended after = runCopy({"--script", script}, {});
        EXPECT_EQ(after.code, 0) << after.message;
        EXPECT_NE(after.message.find(kCost), std::string::npos) << after.message;
    }
}

// sshfs answers the open of any folder with success, so a folder its server does not let the user
// enter opens: the first name looked up in it tells, and the run says in one line that the folder
// cannot be entered, rather than that it cannot be written and its store cannot be read. Nothing is
// read or written there.
TEST_F(OneCopyTest, OnSshfsAFolderTheServerDoesNotLetThePlayerEnterIsSaidInOneLine) {
    storeEarlierRuns();
    char* real = realpath(home().c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string shut = real;
    free(real);
    const std::string store = home() + "/registry.reg";
    const std::string before = readText(store);
    const std::vector<std::string> names = testsupport::entriesOf(home());
    std::vector<std::string> environment = withLocks("sshfs", {});
    environment.push_back("NOMLET2_TEST_SHUT_FOLDER=" + shut);
    testsupport::ScratchDirectory scratch;

    const Ended ended = runCopy({"--script", writeScript(scratch.path() + "/run.script")}, environment);
    EXPECT_EQ(ended.code, 0) << ended.message;
    EXPECT_EQ(lines(ended.message), 1u) << ended.message;
    EXPECT_NE(ended.message.find("the settings folder " + home() + " cannot be entered (Permission denied)" +
                                 kCost),
              std::string::npos)
        << ended.message;
    EXPECT_EQ(readText(store), before);
    EXPECT_EQ(testsupport::entriesOf(home()), names) << "something was made there";
}

// folder (a scratch folder made while TMPDIR is the build tree) made player's, with their runtime folder
// of mode runtimeMode in it and a file on the way to the settings folder "file/nomlet2".
void makePlayersFolder(const std::string& folder, uid_t player, mode_t runtimeMode) {
    const std::string runtime = folder + "/runtime";
    EXPECT_EQ(chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(chown(folder.c_str(), player, player), 0);
    EXPECT_EQ(mkdir(runtime.c_str(), runtimeMode), 0);
    EXPECT_EQ(chown(runtime.c_str(), player, player), 0);
    std::ofstream(folder + "/file") << "not a folder\n";
}

// Where a run on a folder it cannot use keeps its lock: in a runtime folder it may only search (mode
// 0300), and past a link another user made as XDG_RUNTIME_DIR in /tmp/nomlet2-UID, with nothing made
// behind the link. Either way it says one line, the settings folder's.
TEST_F(OneCopyTest, ARunOnAnUnusableFolderKeepsItsLockInTheRuntimeFolderOrElseInTmp) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    const uid_t player = thisProcessesUserWithoutAnEntry(0);
    TemporaryFolderOf temporary(player);
    if (temporary.wasThere())
        GTEST_SKIP() << temporary.path() << " is there already";
    testsupport::ScopedVariable scratchInBuild("TMPDIR", NOMLET2_BINARY_DIR);
    struct Case {
        const char* name;
        bool playersLink; // XDG_RUNTIME_DIR a link another user made, to a runtime folder of the player's
        std::string lockedIn;
    };
    const Case cases[] = {
        {"a runtime folder that may only be searched", false, "runtime/nomlet2"},
        {"a link another user made as the runtime folder", true, temporary.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory scratch;
        const std::string folder = scratch.path();
        makePlayersFolder(folder, player, 0300);
        const std::string runtime = folder + "/runtime";
        std::string given = runtime;
        if (c.playersLink) {
            given = folder + "/link";
            ASSERT_EQ(symlink("runtime", given.c_str()), 0);
            ASSERT_EQ(lchown(given.c_str(), kOtherUser, kOtherUser), 0);
        }
        const std::string script = homes::writeOtherUsersScript(folder, player);
        const Ended ended = runCopyAsOtherUser(folder, {"--script", script}, {"XDG_RUNTIME_DIR=" + given},
                                               "file/nomlet2", player);
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_EQ(lines(ended.message), 1u) << ended.message;
        EXPECT_NE(ended.message.find(kCost), std::string::npos) << ended.message;
        const std::string lockedIn = c.lockedIn[0] == '/' ? c.lockedIn : folder + "/" + c.lockedIn;
        EXPECT_EQ(testsupport::entriesOf(lockedIn).size(), 1u) << lockedIn;
        if (c.playersLink) {
            EXPECT_TRUE(testsupport::entriesOf(runtime).empty()) << "made past the link";
        }
    }
}

// A run as root given the player's runtime folder (sudo -E) runs as the player, so what it makes there
// is the player's: the player's next run finds its runtime folder its own, keeps its lock there, and
// says only what keeps it from its settings folder.
TEST_F(OneCopyTest, ARunAsRootLeavesThePlayersRuntimeFolderThePlayers) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.path().c_str(), kOtherUser, kOtherUser), 0);
    const std::string runtimeEntry = runtimeFolderOf(folder.path());
    const std::string runtime = folder.path() + "/runtime";
    // The player's settings folder is a link of theirs to a folder they cannot enter: root's run, the
    // player's, cannot use it either, and keeps its lock in the runtime folder.
    const std::string shut = folder.path() + "/shut";
    ASSERT_EQ(mkdir(shut.c_str(), 0700), 0);
    const std::string link = folder.path() + "/nomlet2";
    ASSERT_EQ(symlink("shut", link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    const std::string script = homes::writeOtherUsersScript(folder.path());

    const Ended root =
        runCopy({"--script", folder.path() + "/" + script}, {runtimeEntry, "NOMLET2_HOME=" + link});
    EXPECT_EQ(root.code, 0) << root.message;
    EXPECT_NE(root.message.find("cannot be entered (Permission denied)"), std::string::npos) << root.message;
    struct stat made {};
    ASSERT_EQ(lstat((runtime + "/nomlet2").c_str(), &made), 0) << root.message;
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_uid, kOtherUser);
    EXPECT_EQ(made.st_gid, kOtherUser);
    EXPECT_EQ(made.st_mode & 07777, 0700u);

    const Ended player =
        runCopyAsOtherUser(folder.path(), {"--script", script}, {runtimeEntry}, "shut/nomlet2");
    EXPECT_EQ(player.code, 0) << player.message;
    EXPECT_EQ(lines(player.message), 1u) << player.message;
    EXPECT_NE(player.message.find("shut cannot be entered"), std::string::npos) << player.message;
    for (const std::string& name : testsupport::entriesOf(runtime + "/nomlet2")) {
        struct stat file {};
        ASSERT_EQ(lstat((runtime + "/nomlet2/" + name).c_str(), &file), 0);
        EXPECT_EQ(file.st_uid, kOtherUser) << name;
    }
    EXPECT_FALSE(testsupport::entriesOf(runtime + "/nomlet2").empty()) << "the player's lock is not there";
}

// Where neither the runtime folder nor /tmp/nomlet2-UID can be used and the settings folder cannot be
// either, nothing keeps a second copy out, and the private folder's line says so; its paths are spelt
// with single slashes however XDG_RUNTIME_DIR was written.
TEST_F(OneCopyTest, APrivateFolderOnAnUnusableSettingsFolderSaysAnotherCopyIsNotKeptOut) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    const uid_t player = thisProcessesUserWithoutAnEntry(1);
    TemporaryFolderOf temporary(player);
    if (temporary.wasThere())
        GTEST_SKIP() << temporary.path() << " is there already";
    std::ofstream(temporary.path()) << "in the way\n";
    testsupport::ScopedVariable scratchInBuild("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory scratch;
    const std::string folder = scratch.path();
    makePlayersFolder(folder, player, 0700);
    const std::string runtime = folder + "/runtime";
    std::ofstream(runtime + "/nomlet2") << "in the way\n";
    const std::string script = homes::writeOtherUsersScript(folder, player);
    const std::string doubled = "/" + folder + "//runtime/";

    const Ended ended = runCopyAsOtherUser(folder, {"--script", script}, {"XDG_RUNTIME_DIR=" + doubled},
                                           "file/nomlet2", player);
    EXPECT_EQ(ended.code, 0) << ended.message;
    EXPECT_NE(ended.message.find(kCost), std::string::npos) << ended.message;
    EXPECT_NE(ended.message.find("the folder " + runtime + "/nomlet2 is not a folder"), std::string::npos)
        << ended.message;
    EXPECT_NE(ended.message.find("another copy started on the settings folder is not kept out"),
              std::string::npos)
        << ended.message;
    EXPECT_EQ(ended.message.find("//"), std::string::npos) << ended.message;
}

} // namespace
