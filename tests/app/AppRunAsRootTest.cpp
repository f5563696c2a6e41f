// A run as root on another user's home (sudo -E keeps the player's HOME), by the built program: it
// gives up root for the player's ids before it opens anything, so everything it makes is the player's
// and nothing of root's in the player's folder is ever handed over. A run on root's own home stays
// root, and a run that cannot give up root stops.

#include "OtherHomes.h"

#include "process/RuntimeDirectory.h"
#include "support/FileOwner.h"
#include "system/FolderWalk.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using copies::Ended;
using copies::kDesktopArguments;
using copies::kEndLimit;
using copies::kStartLimit;
using copies::lines;
using copies::OneCopyTest;
using copies::runCopy;
using homes::kOtherUser;
using homes::runCopyAsOtherUser;
using homes::whyTheOtherUserCannotRun;
using homes::withLocks;
using testsupport::FileOwner;
using testsupport::ownerOf;
using testsupport::RunningProgram;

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

// A player's home, reachable by the player as the program is (made while TMPDIR is the build tree),
// with their runtime folder and a script they can read in it.
class PlayersHome {
public:
    PlayersHome() {
        EXPECT_EQ(chmod(path().c_str(), 0755), 0);
        EXPECT_EQ(chown(path().c_str(), kOtherUser, kOtherUser), 0);
        runtimeEntry_ = homes::runtimeFolderOf(path());
        script_ = homes::writeOtherUsersScript(path());
    }

    const std::string& path() const { return folder_.path(); }
    std::string config() const { return path() + "/.config"; }
    std::string settings() const { return config() + "/nomlet2"; }
    std::string runtime() const { return path() + "/runtime"; }
    std::string script() const { return path() + "/" + script_; }

    // Root's environment under sudo -E: the player's HOME and runtime folder; more comes first, so its
    // entries win.
    std::vector<std::string> keptBySudo(std::vector<std::string> more = {}) const {
        for (const std::string& entry :
             {std::string("NOMLET2_HOME="), std::string("XDG_CONFIG_HOME="), "HOME=" + path(), runtimeEntry_})
            more.push_back(entry);
        return more;
    }
    Ended rootsRun(std::vector<std::string> more = {}) const {
        return runCopy({"--script", script()}, keptBySudo(std::move(more)));
    }
    // The player's own run, inside their home; more comes first, so its entries win.
    Ended playersRun(std::vector<std::string> more = {}) const {
        for (const std::string& entry : {std::string("NOMLET2_HOME="), std::string("XDG_CONFIG_HOME="),
                                         std::string("HOME=."), runtimeEntry_})
            more.push_back(entry);
        return runCopyAsOtherUser(path(), {"--script", script_}, std::move(more));
    }

private:
    testsupport::ScratchDirectory folder_;
    std::string runtimeEntry_;
    std::string script_;
};

// The lines of /proc/PID/status asked for, each value's fields split by single spaces.
std::map<std::string, std::string> statusOf(pid_t pid) {
    std::map<std::string, std::string> status;
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream fields(line.substr(colon + 1));
        std::string value;
        for (std::string field; fields >> field;)
            value += (value.empty() ? "" : " ") + field;
        status[line.substr(0, colon)] = value;
    }
    return status;
}

// Whether a desktop copy keeps its window's socket in the runtime folder: it is past its start.
bool hasItsSocket(const std::string& runtime) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(runtime + "/nomlet2", ignored))
        if (entry.path().extension() == ".sock")
            return true;
    return false;
}

// Whether the player can open path for reading.
bool playerCanRead(const std::string& path) {
    const pid_t child = fork();
    if (child == 0)
        _exit(homes::becomeOtherUser() && ::open(path.c_str(), O_RDONLY | O_CLOEXEC) >= 0 ? 0 : 1);
    return child > 0 && testsupport::waitForChildProcess(child, kEndLimit) == 0;
}

// Root keeps the player's home and runtime folder (sudo -E) and starts the game on the desktop: the
// running copy has the player's ids, real, effective, saved and file-system alike, the player's group
// and groups from the password file (not the home's group) and no capability. It ends as a player's
// copy would, and the player's next run goes on from it without a word.
TEST_F(OneCopyTest, ARunAsRootOnThePlayersHomeHasThePlayersIdsAndTheirNextRunGoesOnFromIt) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    constexpr gid_t kUsersGroup = 100; // not the player's login group
    const PlayersHome home;
    ASSERT_EQ(chown(home.path().c_str(), kOtherUser, kUsersGroup), 0);
    expectQuiet(home.playersRun());

    std::vector<std::string> environment = testsupport::offscreenDesktop();
    for (const std::string& entry : home.keptBySudo())
        environment.push_back(entry);
    RunningProgram copy(kDesktopArguments, environment);
    ASSERT_TRUE(testsupport::waitUntil([&] { return hasItsSocket(home.runtime()); }, copy, kStartLimit));
    const std::string player = std::to_string(kOtherUser);
    const std::string four = player + " " + player + " " + player + " " + player;
    std::map<std::string, std::string> status = statusOf(copy.pid());
    EXPECT_EQ(status["Uid"], four);
    EXPECT_EQ(status["Gid"], four);
    EXPECT_EQ(status["Groups"], player);
    EXPECT_EQ(status["CapEff"], "0000000000000000");
    EXPECT_EQ(status["CapPrm"], "0000000000000000");
    copy.signal(SIGTERM);
    EXPECT_EQ(copy.exitCodeWithin(kEndLimit), std::optional<int>(0));

    expectQuiet(home.playersRun());
    for (const std::string& name : testsupport::entriesOf(home.settings()))
        EXPECT_EQ(ownerOf(home.settings() + "/" + name), kPlayers) << name;
    testsupport::ScopedVariable variable("NOMLET2_HOME", home.settings().c_str());
    EXPECT_EQ(storedLaunches(), 3u) << "the player's, root's and the player's next run were not all kept";
    restart();
}

// On a player who never played, root's run makes ~/.config (owner-only where it is missing), the
// settings folder and its files as the player's, owner and group; on a network home that includes the
// lock file the folder's lock lies on. An XDG_CONFIG_HOME of the player's is the player's too. The
// player's next run uses them all without a word.
TEST_F(OneCopyTest, ARootRunOnAPlayerWhoNeverPlayedMakesTheSettingsFolderAndItsFilesThePlayers) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    struct Case {
        const char* name;
        bool configThere; // the player's ~/.config, 0755
        std::string locks;
        const char* xdg; // XDG_CONFIG_HOME in the home, or nullptr for ~/.config
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"~/.config there", true, "", nullptr, {mutexFile(), "registry.reg"}},
        {"~/.config missing", false, "", nullptr, {mutexFile(), "registry.reg"}},
        {"~/.config missing on a network home",
         false,
         "nfs",
         nullptr,
         {mutexFile(), "registry.reg", "settings.lock"}},
        {"an XDG_CONFIG_HOME of the player's, missing", false, "", "xdg", {mutexFile(), "registry.reg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayersHome home;
        const std::string config = c.xdg ? home.path() + "/" + c.xdg : home.config();
        if (c.configThere) {
            ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
            ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
        }
        std::vector<std::string> more;
        if (c.xdg)
            more.push_back("XDG_CONFIG_HOME=" + config);
        if (!c.locks.empty())
            more = withLocks(c.locks, more);

        expectQuiet(home.rootsRun(more));
        const std::string settingsFolder = config + "/nomlet2";
        EXPECT_EQ(ownerOf(config), kPlayers);
        EXPECT_EQ(modeOf(config), c.configThere ? 0755u : kOwnerOnly);
        EXPECT_EQ(ownerOf(settingsFolder), kPlayers);
        EXPECT_EQ(modeOf(settingsFolder), kOwnerOnly);
        EXPECT_EQ(testsupport::entriesOf(settingsFolder), c.made);
        for (const std::string& name : testsupport::entriesOf(settingsFolder))
            EXPECT_EQ(ownerOf(settingsFolder + "/" + name), kPlayers) << name;
        for (const std::string& name : testsupport::entriesOf(home.runtime()))
            EXPECT_EQ(ownerOf(home.runtime() + "/" + name), kPlayers) << name;

        if (!c.xdg) {
            expectQuiet(home.playersRun());
            testsupport::ScopedVariable variable("NOMLET2_HOME", settingsFolder.c_str());
            EXPECT_EQ(storedLaunches(), 2u) << "a run's launch was not kept";
            restart();
        }
    }
}

// What an earlier version run as root left in the player's settings folder, or what the player moved
// there of root's (a file, 0600, at the store's or a lock file's name; a folder, 0700, as the settings
// folder itself), is never handed over: after a run as root it is still root's, with its mode, and the
// player still cannot read it. The run set the file aside to its ".bad" name and said so (a lock
// file in one line; the store, as any store the player cannot read, when it is read and when the save
// sets it aside), or said in one line that the folder cannot be entered.
TEST_F(OneCopyTest, RootsFileOrFolderInThePlayersSettingsFolderStaysRootsAndIsSetAside) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    struct Case {
        const char* name;
        std::string at; // in the settings folder; empty for the settings folder itself
        std::string locks;
    };
    const Case cases[] = {
        {"at the store's name", "registry.reg", ""},
        {"at the mutex's lock file", mutexFile(), ""},
        {"at the folder's lock file on a network home", "settings.lock", "nfs"},
        {"as the settings folder", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayersHome home;
        ASSERT_EQ(mkdir(home.config().c_str(), 0755), 0);
        ASSERT_EQ(chown(home.config().c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(mkdir(home.settings().c_str(), kOwnerOnly), 0);
        if (!c.at.empty()) {
            ASSERT_EQ(chown(home.settings().c_str(), kOtherUser, kOtherUser), 0);
        }
        const std::string roots = c.at.empty() ? home.settings() : home.settings() + "/" + c.at;
        if (!c.at.empty())
            std::ofstream(roots) << "root's own\n";
        ASSERT_EQ(chmod(roots.c_str(), c.at.empty() ? kOwnerOnly : 0600), 0);
        struct stat before {};
        ASSERT_EQ(stat(roots.c_str(), &before), 0);

        const Ended ended =
            home.rootsRun(c.locks.empty() ? std::vector<std::string>{} : withLocks(c.locks, {}));
        EXPECT_EQ(ended.code, 0) << ended.message;
        const std::string now = c.at.empty() ? roots : roots + ".bad";
        const std::string said =
            c.at.empty() ? roots + " cannot be entered (Permission denied)" : "aside to " + now;
        EXPECT_NE(ended.message.find(said), std::string::npos) << ended.message;
        // The store's read says first that it cannot be read, and the save then what it set aside.
        EXPECT_EQ(lines(ended.message), c.at == "registry.reg" ? 2u : 1u) << ended.message;
        struct stat after {};
        ASSERT_EQ(stat(now.c_str(), &after), 0) << ended.message;
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ownerOf(now), kRoots);
        EXPECT_EQ(modeOf(now), c.at.empty() ? kOwnerOnly : 0600u);
        EXPECT_FALSE(playerCanRead(now));
        if (!c.at.empty()) {
            EXPECT_EQ(ownerOf(roots), kPlayers) << "the file made in its place";
        }
    }
}

// The player toggles a hard link to a file of root's (0666, on the same file system) at a lock file's
// name while root runs the game on their home again and again: whichever file each run finds there,
// root's file keeps its owner and mode.
TEST_F(OneCopyTest, AHardLinkToRootsFileToggledAtALockFilesNameNeverHandsItOver) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    constexpr int kRuns = 30;
    const PlayersHome home;
    testsupport::ScratchDirectory rootsFolder;
    const std::string roots = rootsFolder.path() + "/roots";
    std::ofstream(roots) << "root's own\n";
    ASSERT_EQ(chmod(roots.c_str(), 0666), 0);
    expectQuiet(home.playersRun());
    const std::string lockFile = home.settings() + "/" + mutexFile();

    std::atomic<bool> stop{false};
    std::thread toggler([&] {
        while (!stop) {
            link(roots.c_str(), lockFile.c_str());
            unlink(lockFile.c_str());
        }
    });
    for (int run = 0; run < kRuns; ++run) {
        const Ended ended = home.rootsRun();
        EXPECT_EQ(ended.code, 0) << "run " << run << ": " << ended.message;
    }
    stop = true;
    toggler.join();

    EXPECT_EQ(ownerOf(roots), kRoots);
    EXPECT_EQ(modeOf(roots), 0666u);
}

// Root keeps the player's home and runtime folder (sudo -E) on a settings folder the player cannot use
// (a ~/.config of root's, 0700): as the player, two starts on the desktop leave one copy, whose lock
// lies in the player's runtime folder, and a script run beside it exits 2.
TEST_F(OneCopyTest, UnderSudoOnAFolderThatCannotBeUsedOneCopyRunsAndAScriptBesideItExitsTwo) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    const PlayersHome home;
    ASSERT_EQ(mkdir(home.config().c_str(), kOwnerOnly), 0);
    std::vector<std::string> environment = testsupport::offscreenDesktop();
    for (const std::string& entry : home.keptBySudo())
        environment.push_back(entry);

    std::vector<std::unique_ptr<RunningProgram>> started;
    for (int i = 0; i < 2; ++i)
        started.push_back(std::make_unique<RunningProgram>(kDesktopArguments, environment));
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    const auto running = [&] {
        return std::count_if(started.begin(), started.end(), [](auto& copy) { return copy->running(); });
    };
    while (running() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(RunningProgram::kPollInterval);
    ASSERT_EQ(running(), 1) << "copies running together";
    RunningProgram* kept = nullptr;
    for (auto& copy : started) {
        if (copy->running())
            kept = copy.get();
        else
            EXPECT_EQ(copy->exitCodeWithin(std::chrono::milliseconds(0)), std::optional<int>(0));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return hasItsSocket(home.runtime()); }, *kept, kStartLimit));

    const Ended scripted = home.rootsRun();
    EXPECT_EQ(scripted.code, 2) << scripted.message;
    EXPECT_NE(scripted.message.find("the settings folder " + home.settings() + " is in use"),
              std::string::npos)
        << scripted.message;
    kept->signal(SIGTERM);
    EXPECT_EQ(kept->exitCodeWithin(kEndLimit), std::optional<int>(0));
    EXPECT_TRUE(testsupport::entriesOf(home.config()).empty()) << "something was made in root's folder";
    for (const std::string& name : testsupport::entriesOf(home.runtime()))
        EXPECT_EQ(ownerOf(home.runtime() + "/" + name), kPlayers) << name;
}

// A run in root's own home (sudo -H, su -) stays root.
TEST_F(OneCopyTest, ARunInRootsOwnHomeStaysRoot) {
    testsupport::ScratchDirectory rootsHome;
    std::vector<std::string> environment = testsupport::offscreenDesktop();
    for (const std::string& entry : {std::string("NOMLET2_HOME="), std::string("XDG_CONFIG_HOME="),
                                     "HOME=" + rootsHome.path(), "XDG_RUNTIME_DIR=" + rootsHome.path()})
        environment.push_back(entry);
    RunningProgram copy(kDesktopArguments, environment);
    ASSERT_TRUE(testsupport::waitUntil([&] { return hasItsSocket(rootsHome.path()); }, copy, kStartLimit));
    const uid_t user = geteuid();
    const std::string id = std::to_string(user);
    EXPECT_EQ(statusOf(copy.pid())["Uid"], id + " " + id + " " + id + " " + id);
    copy.signal(SIGTERM);
    EXPECT_EQ(copy.exitCodeWithin(kEndLimit), std::optional<int>(0));
    EXPECT_EQ(ownerOf(rootsHome.path() + "/.config/nomlet2/registry.reg").user, user);
}

// Where root cannot be given up (setgroups or setresuid refused, as for a container's root without the
// right to change its ids, or a setresuid that answers success but leaves root's real and saved ids),
// the run says in one line which ids it could not give up, ends with 1 and makes nothing in the
// player's home or runtime folder.
TEST_F(OneCopyTest, ARunAsRootThatCannotGiveUpRootStopsWithOneLine) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    struct Case {
        const char* standIn; // what the stand-in does
        const char* why;
    };
    const Case cases[] = {
        {"NOMLET2_TEST_REFUSED=setgroups", "the groups: Operation not permitted"},
        {"NOMLET2_TEST_REFUSED=setresuid", "the user: Operation not permitted"},
        {"NOMLET2_TEST_SETRESUID=seteuid", "the user: root could still be taken back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standIn);
        const PlayersHome home;
        const std::vector<std::string> before = testsupport::entriesOf(home.path());

        // LeakSanitizer cannot look at a run left with mixed ids at its end (its stop of the threads is
        // refused), so it is not asked to; first, so this entry wins.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        const Ended ended = home.rootsRun(
            withLocks("", {c.standIn, std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                                          ":verify_asan_link_order=0:detect_leaks=0"}));
        EXPECT_EQ(ended.code, 1) << ended.message;
        EXPECT_EQ(ended.message, "nomlet2: cannot give up root to run as user " + std::to_string(kOtherUser) +
                                     ", whose settings these are (" + c.why +
                                     "); not running as root in another user's folder\n");
        EXPECT_EQ(testsupport::entriesOf(home.path()), before);
        EXPECT_TRUE(testsupport::entriesOf(home.runtime()).empty());
    }
}

// A home of a user the password file does not know is never a way to a group of the system's: where
// its group is root's or another of the system's, the run stops in one line that names the group.
TEST_F(OneCopyTest, AnUnknownUsersHomeOfASystemGroupStopsTheRunNamingTheGroup) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    const uid_t unknown = homes::userWithoutAnEntry();
    for (const gid_t group : {gid_t{0}, gid_t{6}}) {
        SCOPED_TRACE(group);
        const PlayersHome home;
        ASSERT_EQ(chown(home.path().c_str(), unknown, group), 0);
        const struct group* entry = getgrgid(group);
        const std::string named =
            std::to_string(group) + (entry && entry->gr_name ? std::string(" (") + entry->gr_name + ")" : "");

        const Ended ended = home.rootsRun();
        EXPECT_EQ(ended.code, 1) << ended.message;
        EXPECT_EQ(lines(ended.message), 1u) << ended.message;
        EXPECT_NE(ended.message.find("run as user " + std::to_string(unknown)), std::string::npos)
            << ended.message;
        EXPECT_NE(ended.message.find("their folder's group, " + named + ", is one of the system's"),
                  std::string::npos)
            << ended.message;
        EXPECT_FALSE(std::filesystem::exists(home.config()));
    }
}

// Whether every folder on the way to path is root's, so that root's runs there may stay root.
bool rootsAllTheWay(const std::string& path) {
    const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", path, false);
    return walk.end == platform::FolderWalk::End::Opened && walk.owner == 0;
}

// ostree systems lay out /home and /root as root's links, each with a second name in ostree's store,
// in a folder only root may write: the player's run and root's run each follow them and save without a
// word. The same links in a folder others may write into are followed by nobody: who put them there
// cannot be said.
TEST_F(OneCopyTest, RootsLinksWithTwoNamesInRootsOwnFolderLeadEveryoneHome) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    if (!rootsAllTheWay(NOMLET2_BINARY_DIR))
        GTEST_SKIP()
            << "a folder on the way to the build tree is not root's, so root's run there is not root's";
    struct Case {
        const char* name;
        mode_t mode; // of the folder the links stand in
        bool followed;
    };
    const Case cases[] = {
        {"laid out as ostree does", 0755, true},
        {"in a folder others may write into", 01777, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory scratch;
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        const std::string top = scratch.path() + "/top";
        const std::string players = top + "/var/home/player";
        ASSERT_EQ(mkdir(top.c_str(), 0755), 0);
        ASSERT_EQ(chmod(top.c_str(), c.mode), 0);
        for (const std::string& folder : {top + "/var", top + "/var/home", players, top + "/var/roothome"})
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chown(players.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(chmod((top + "/var/roothome").c_str(), kOwnerOnly), 0);
        const std::string script = homes::writeOtherUsersScript(players);
        for (const char* name : {"home", "root"}) {
            const std::string link = top + "/" + name;
            ASSERT_EQ(symlink(name == std::string("home") ? "var/home" : "var/roothome", link.c_str()), 0);
            ASSERT_EQ(linkat(AT_FDCWD, link.c_str(), AT_FDCWD, (link + ".ostree").c_str(), 0), 0);
        }
        // Runtime folders off the links' way, so that only the settings meet them.
        const std::string playersRuntime = homes::runtimeFolderOf(scratch.path());
        testsupport::ScratchDirectory rootsRuntime;

        const Ended player = runCopyAsOtherUser(
            players, {"--script", script},
            {"NOMLET2_HOME=", "XDG_CONFIG_HOME=", "HOME=" + top + "/home/player", playersRuntime}, "");
        const Ended root = runCopy({"--script", players + "/" + script},
                                   {"NOMLET2_HOME=", "XDG_CONFIG_HOME=", "HOME=" + top + "/root",
                                    "XDG_RUNTIME_DIR=" + rootsRuntime.path()});
        EXPECT_EQ(player.code, 0) << player.message;
        EXPECT_EQ(root.code, 0) << root.message;
        const std::string playersStore = players + "/.config/nomlet2/registry.reg";
        const std::string rootsStore = top + "/var/roothome/.config/nomlet2/registry.reg";
        if (c.followed) {
            EXPECT_EQ(player.message, "");
            EXPECT_EQ(root.message, "");
            EXPECT_EQ(ownerOf(playersStore), kPlayers);
            EXPECT_EQ(ownerOf(rootsStore), kRoots);
        } else {
            EXPECT_NE(player.message.find("passes " + top + "/home, a link another user made"),
                      std::string::npos)
                << player.message;
            EXPECT_NE(root.message.find("passes " + top + "/root, a link another user made"),
                      std::string::npos)
                << root.message;
            EXPECT_FALSE(std::filesystem::exists(playersStore));
            EXPECT_FALSE(std::filesystem::exists(rootsStore));
        }
    }
}

// Every name under folder (itself included) that is root's. A name gone meanwhile (another user's
// folder removed as it is looked at) is nobody's.
std::vector<std::string> rootsIn(const std::string& folder) {
    const auto isRoots = [](const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 && info.st_uid == 0;
    };
    std::vector<std::string> found;
    if (isRoots(folder))
        found.push_back(folder);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        if (isRoots(entry.path().string()))
            found.push_back(entry.path().string());
    return found;
}

// Whose the settings are is read from every folder on their path, not only the one HOME or
// XDG_CONFIG_HOME names: a home of root's (0755, as a chrooted home must be) holding the player's
// .config, and an XDG_CONFIG_HOME of root's (1777) holding the player's nomlet2, are the player's
// settings. Root's run is the player's there, nothing of root's is left in the player's folder, and the
// player's next run goes on from it without a word.
TEST_F(OneCopyTest, APlayersFolderInAFolderOfRootsMakesTheRunThePlayers) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    struct Case {
        const char* name;
        bool xdg; // the player's nomlet2 in XDG_CONFIG_HOME, else their .config in the home
    };
    for (const Case& c : {Case{"a home of root's", false}, Case{"an XDG_CONFIG_HOME of root's", true}}) {
        SCOPED_TRACE(c.name);
        const PlayersHome home;
        const std::string xdg = home.path() + "/xdg";
        std::string players = home.config();
        std::vector<std::string> more;
        if (c.xdg) {
            ASSERT_EQ(mkdir(xdg.c_str(), kOwnerOnly), 0);
            ASSERT_EQ(chmod(xdg.c_str(), 01777), 0);
            players = xdg + "/nomlet2";
            more.push_back("XDG_CONFIG_HOME=" + xdg);
        } else {
            ASSERT_EQ(chown(home.path().c_str(), 0, 0), 0);
        }
        ASSERT_EQ(mkdir(players.c_str(), c.xdg ? kOwnerOnly : 0755), 0);
        ASSERT_EQ(chown(players.c_str(), kOtherUser, kOtherUser), 0);

        expectQuiet(home.rootsRun(more));
        EXPECT_EQ(rootsIn(players), std::vector<std::string>{});
        const std::string settingsFolder = c.xdg ? players : home.settings();
        EXPECT_TRUE(std::filesystem::exists(settingsFolder + "/registry.reg"));
        expectQuiet(home.playersRun(more));
        testsupport::ScopedVariable variable("NOMLET2_HOME", settingsFolder.c_str());
        EXPECT_EQ(storedLaunches(), 2u) << "a run's launch was not kept";
        restart();
    }
}

// Root runs again and again on a settings folder in a shared folder of root's (1777) while another user
// keeps making and removing the folder on the way: whichever of them comes first, root never makes,
// writes or keeps anything in that user's folder. It runs as that user where the folder was there to
// see, and where it came meanwhile the run says so in one line and saves nothing. (Root's anything in
// the folder would keep that user from removing it, and stay to be found.)
TEST_F(OneCopyTest, RootNeverWritesIntoAFolderAnotherUserMakesOnItsWayMeanwhile) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    if (!rootsAllTheWay(NOMLET2_BINARY_DIR))
        GTEST_SKIP()
            << "a folder on the way to the build tree is not root's, so root's run there is not root's";
    constexpr int kRuns = 30;
    // Its runs, given root's runtime folder, keep their lock in /tmp/nomlet2-UID.
    const uid_t other = homes::thisProcessesUserWithoutAnEntry(2);
    homes::TemporaryFolderOf othersTemporary(other);
    testsupport::ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    const std::string shared = scratch.path() + "/shared";
    const std::string contested = shared + "/new";
    ASSERT_EQ(mkdir(shared.c_str(), kOwnerOnly), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string script = homes::writeScript(scratch.path() + "/run.script");
    testsupport::ScratchDirectory rootsHome;
    const pid_t maker = fork();
    if (maker == 0) {
        if (!homes::becomeOtherUser(other))
            _exit(1);
        // There about half the time, so that root's runs meet it in every order.
        constexpr useconds_t kHalfPeriod = 300;
        for (;;) {
            mkdir(contested.c_str(), 0755);
            usleep(kHalfPeriod);
            rmdir(contested.c_str());
            usleep(kHalfPeriod);
        }
    }
    ASSERT_GT(maker, 0);
    for (int run = 0; run < kRuns; ++run) {
        const Ended ended = runCopy({"--script", script}, {"NOMLET2_HOME=" + contested + "/nomlet2",
                                                           "XDG_CONFIG_HOME=", "HOME=" + rootsHome.path(),
                                                           "XDG_RUNTIME_DIR=" + rootsHome.path()});
        EXPECT_EQ(ended.code, 0) << "run " << run << ": " << ended.message;
        EXPECT_LE(lines(ended.message), 1u) << "run " << run << ": " << ended.message;
        struct stat info {};
        if (lstat(contested.c_str(), &info) == 0 && info.st_uid == other) {
            EXPECT_EQ(rootsIn(contested), std::vector<std::string>{}) << "run " << run;
        }
        std::error_code ignored;
        std::filesystem::remove_all(contested, ignored);
    }
    kill(maker, SIGKILL);
    testsupport::waitForChildProcess(maker, kEndLimit);
}

} // namespace
