// A run as root that keeps the player's home (sudo -E), by the built program: what it makes in the
// player's folder (the folders on the way to the settings, the store, the lock files) is the player's,
// owner and group, as if the player had made it, and what an earlier such run left there of root's is
// given back. The player's next run goes on from root's without a word. Where the file system refuses a
// change of owner, root's run goes on as it always has, silently.

#include "OtherHomes.h"

#include "process/RuntimeDirectory.h"
#include "support/FileOwner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using copies::Ended;
using copies::kStoredLaunches;
using copies::OneCopyTest;
using copies::runCopy;
using homes::kOtherUser;
using homes::runCopyAsOtherUser;
using homes::whyTheOtherUserCannotRun;
using homes::withLocks;
using homes::writeOtherUsersScript;
using testsupport::FileOwner;
using testsupport::ownerOf;

constexpr mode_t kOwnerOnly = 0700;

constexpr FileOwner kPlayers{kOtherUser, kOtherUser};
constexpr FileOwner kRoots{0, 0};

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string mutexFile() {
    return platform::lockFileName(u"nomlet_mr_game_mutex");
}

// A run that ended well without a word.
void expectQuiet(const Ended& ended) {
    EXPECT_EQ(ended.code, 0) << ended.message;
    EXPECT_EQ(ended.message, "");
}

// The settings found through HOME alone, as a player's own run finds them; home as the run gives it.
std::vector<std::string> throughHome(const std::string& home, const std::string& locks) {
    std::vector<std::string> environment = {"NOMLET2_HOME=", "XDG_CONFIG_HOME=", "HOME=" + home};
    return locks.empty() ? environment : withLocks(locks, environment);
}

// The player has played; root runs the game on the player's folder, and its run changes the settings.
// Its store is the player's, so the player's next run goes on from root's without a word and sets
// nothing aside. Where the file system refuses a change of owner (NFS mapping root to nobody), root's run
// goes on as before, silently: its store stays root's, which the player's next run sets aside as ever.
TEST_F(OneCopyTest, ARootRunOnThePlayersFolderLeavesAStoreThePlayersNextRunGoesOnFrom) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<std::string> refusing = withLocks("", {});
    refusing.push_back("NOMLET2_TEST_CHOWN=refused");
    struct Case {
        const char* name;
        std::vector<std::string> rootsEnvironment;
        bool given;
    };
    const Case cases[] = {
        {"a local disk", {}, true},
        {"a home that refuses a change of owner", refusing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chown(folder.path().c_str(), kOtherUser, kOtherUser), 0);
        const std::string script = writeOtherUsersScript(folder.path());
        testsupport::ScopedVariable variable("NOMLET2_HOME", folder.path().c_str());
        restart();
        const auto playerRun = [&] { return runCopyAsOtherUser(folder.path(), {"--script", script}, {}); };
        const std::string store = folder.path() + "/registry.reg";
        const std::string lockFile = folder.path() + "/" + mutexFile();

        expectQuiet(playerRun());
        struct stat lock {};
        ASSERT_EQ(stat(lockFile.c_str(), &lock), 0);

        expectQuiet(runCopy({"--script", folder.path() + "/" + script}, c.rootsEnvironment));
        EXPECT_EQ(ownerOf(store), c.given ? kPlayers : kRoots);
        EXPECT_EQ(modeOf(store), 0600u);

        const Ended next = playerRun();
        EXPECT_EQ(next.code, 0) << next.message;
        if (c.given) {
            EXPECT_EQ(next.message, "");
        } else {
            EXPECT_NE(next.message.find("moved aside to ./registry.reg.bad"), std::string::npos)
                << next.message;
        }
        expectQuiet(playerRun());

        EXPECT_EQ(ownerOf(store), kPlayers);
        struct stat lockAfter {};
        ASSERT_EQ(stat(lockFile.c_str(), &lockAfter), 0);
        EXPECT_EQ(lockAfter.st_ino, lock.st_ino) << "the player's lock file was replaced";
        EXPECT_EQ(ownerOf(lockFile), kPlayers);
        std::vector<std::string> names = {mutexFile(), "registry.reg", "run.script"};
        if (!c.given)
            names.insert(names.begin() + 2, "registry.reg.bad");
        EXPECT_EQ(testsupport::entriesOf(folder.path()), names);
        // Four runs, or the player's two after root's store was set aside, from the defaults.
        EXPECT_EQ(storedLaunches(), c.given ? 4u : 2u);
        restart();
    }
}

// On a player who never played, root's run makes ~/.config/nomlet2 (and ~/.config where it is missing,
// owner-only) and its files the player's, owner and group; on a network home that includes the lock
// file the folder's lock lies on. The player's next run uses them all without a word.
TEST_F(OneCopyTest, ARootRunOnAPlayerWhoNeverPlayedMakesTheSettingsFolderAndItsFilesThePlayers) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        bool configThere; // the player's ~/.config, 0755
        std::string locks;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"~/.config there", true, "", {mutexFile(), "registry.reg"}},
        {"~/.config missing", false, "", {mutexFile(), "registry.reg"}},
        {"~/.config missing on a network home", false, "nfs", {mutexFile(), "registry.reg", "settings.lock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory home;
        ASSERT_EQ(chown(home.path().c_str(), kOtherUser, kOtherUser), 0);
        const std::string config = home.path() + "/.config";
        if (c.configThere) {
            ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
            ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
        }
        const std::string script = writeOtherUsersScript(home.path());

        expectQuiet(runCopy({"--script", home.path() + "/" + script}, throughHome(home.path(), c.locks)));
        const std::string settingsFolder = config + "/nomlet2";
        EXPECT_EQ(ownerOf(config), kPlayers);
        EXPECT_EQ(modeOf(config), c.configThere ? 0755u : kOwnerOnly);
        EXPECT_EQ(ownerOf(settingsFolder), kPlayers);
        EXPECT_EQ(modeOf(settingsFolder), kOwnerOnly);
        EXPECT_EQ(testsupport::entriesOf(settingsFolder), c.made);
        for (const std::string& name : testsupport::entriesOf(settingsFolder))
            EXPECT_EQ(ownerOf(settingsFolder + "/" + name), kPlayers) << name;

        expectQuiet(runCopyAsOtherUser(home.path(), {"--script", script}, throughHome(".", c.locks)));
        testsupport::ScopedVariable variable("NOMLET2_HOME", settingsFolder.c_str());
        EXPECT_EQ(storedLaunches(), 2u) << "a run's launch was not kept";
        restart();
    }
}

// An earlier run as root left the player's settings folder root's, 0700, with root's store and lock
// files in it, which the player could not even enter. The next run as root gives back the folder and
// every file of it that it opens (the folder's lock file only where the lock lies on it); what it leaves
// unopened, a kept-aside store and anything else of root's, stays root's. The player's run then goes on
// from root's settings without a word.
TEST_F(OneCopyTest, ARootRunGivesBackWhatAnEarlierRunAsRootLeftInThePlayersSettingsFolder) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        std::string locks;
        std::vector<std::string> givenBack;
        std::vector<std::string> leftRoots;
    };
    const Case cases[] = {
        {"a local disk", "", {"registry.reg", mutexFile()}, {"settings.lock", "registry.reg.bad", "notes"}},
        {"a network home",
         "nfs",
         {"registry.reg", mutexFile(), "settings.lock"},
         {"registry.reg.bad", "notes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory home;
        ASSERT_EQ(chown(home.path().c_str(), kOtherUser, kOtherUser), 0);
        // ~/.config is the player's only once root's files are in place: until then root's own saves
        // here would give them away.
        const std::string config = home.path() + "/.config";
        ASSERT_EQ(mkdir(config.c_str(), kOwnerOnly), 0);
        const std::string settingsFolder = config + "/nomlet2";
        ASSERT_EQ(mkdir(settingsFolder.c_str(), kOwnerOnly), 0);
        {
            testsupport::ScopedVariable variable("NOMLET2_HOME", settingsFolder.c_str());
            restart();
            storeEarlierRuns();
        }
        for (const std::string& name : {std::string("settings.lock"), mutexFile(),
                                        std::string("registry.reg.bad"), std::string("notes")})
            ::close(
                ::open((settingsFolder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        for (const std::string& name : testsupport::entriesOf(settingsFolder))
            ASSERT_EQ(ownerOf(settingsFolder + "/" + name), kRoots) << name;
        ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
        const std::string script = writeOtherUsersScript(home.path());

        expectQuiet(runCopy({"--script", home.path() + "/" + script}, throughHome(home.path(), c.locks)));
        EXPECT_EQ(ownerOf(settingsFolder), kPlayers);
        EXPECT_EQ(modeOf(settingsFolder), kOwnerOnly);
        for (const std::string& name : c.givenBack)
            EXPECT_EQ(ownerOf(settingsFolder + "/" + name), kPlayers) << name;
        for (const std::string& name : c.leftRoots)
            EXPECT_EQ(ownerOf(settingsFolder + "/" + name), kRoots) << name;

        const std::vector<std::string> names = testsupport::entriesOf(settingsFolder);
        expectQuiet(runCopyAsOtherUser(home.path(), {"--script", script}, throughHome(".", c.locks)));
        EXPECT_EQ(testsupport::entriesOf(settingsFolder), names) << "something was set aside";
        testsupport::ScopedVariable variable("NOMLET2_HOME", settingsFolder.c_str());
        EXPECT_EQ(storedLaunches(), kStoredLaunches + 2) << "root's run and the player's were not both kept";
        restart();
    }
}

} // namespace
