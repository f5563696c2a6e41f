// The way to the settings, by the built program: a link on the way to the settings folder (from
// NOMLET2_HOME, XDG_CONFIG_HOME or HOME) or in the folders a link at the store names is followed only
// when the running user or root made it. A run as root that keeps the player's home runs as the
// player, so where the player's link leads it may do only what the player may. A player still goes
// through their own links and the system's.

#include "OtherHomes.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using copies::Ended;
using copies::lines;
using copies::OneCopyTest;
using copies::runCopy;
using homes::kOtherUser;
using homes::readText;
using homes::runCopyAsOtherUser;
using homes::whyTheOtherUserCannotRun;
using homes::writeOtherUsersScript;
using homes::writeScript;

constexpr char kSecret[] = "root's own\n";

// Every name and every file's bytes under folder, one level deep: what a run must not change.
std::vector<std::string> contentsOf(const std::string& folder) {
    std::vector<std::string> contents;
    for (const std::string& name : testsupport::entriesOf(folder)) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0);
        contents.push_back(name + (S_ISREG(info.st_mode) ? "=" + readText(path) : ""));
        if (S_ISDIR(info.st_mode))
            for (const std::string& inner : contentsOf(path))
                contents.push_back(name + "/" + inner);
    }
    return contents;
}

void linkAs(const std::string& target, const std::string& link, uid_t owner) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
}

// A folder only root may enter, holding a settings folder with a file of root's at the store's name.
std::string makeRootOnlyFolder(const std::string& path) {
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(mkdir((path + "/nomlet2").c_str(), 0700), 0);
    std::ofstream(path + "/nomlet2/registry.reg") << kSecret;
    return path;
}

// The player (uid 65534) makes their settings folder, or a folder above it, a link to a folder of
// root's; root runs the game keeping the player's environment (sudo -E). The link names the player's
// folder, so the run is the player's, which cannot enter root's folder: that folder keeps its names and
// bytes, the one line says it cannot be entered, and the game plays on its defaults.
TEST_F(OneCopyTest, ARunAsRootThroughThePlayersLinkToRootsFolderIsThePlayersAndCannotEnterIt) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        const char* link;   // in the player's folder, to root's folder
        const char* target; // in root's folder
        std::function<std::vector<std::string>(const std::string& player)> environment;
        bool itself; // the link is the settings folder, not a folder on the way to it
    };
    const Case cases[] = {
        {"NOMLET2_HOME the player's link", "nomlet2", "nomlet2",
         [](const std::string& player) {
             return std::vector<std::string>{"NOMLET2_HOME=" + player + "/nomlet2"};
         },
         true},
        {"NOMLET2_HOME the player's link, with doubled and trailing slashes", "nomlet2", "nomlet2",
         [](const std::string& player) {
             return std::vector<std::string>{"NOMLET2_HOME=" + player + "//nomlet2/"};
         },
         true},
        {"the player's ~/.config a link", ".config", "",
         [](const std::string& player) {
             return std::vector<std::string>{"NOMLET2_HOME=", "XDG_CONFIG_HOME=", "HOME=" + player};
         },
         false},
        {"XDG_CONFIG_HOME the player's link", "config", "",
         [](const std::string& player) {
             return std::vector<std::string>{"NOMLET2_HOME=", "XDG_CONFIG_HOME=" + player + "/config/"};
         },
         false},
    };
    // Folders the player reaches as they reach the program, whatever TMPDIR is.
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    const std::string script = writeScript(scratch.path() + "/run.script");
    const std::string runtime = homes::runtimeFolderOf(scratch.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        const std::string roots = makeRootOnlyFolder(folder.path() + "/root-only");
        const std::string player = folder.path() + "/player";
        ASSERT_EQ(mkdir(player.c_str(), 0755), 0);
        ASSERT_EQ(chown(player.c_str(), kOtherUser, kOtherUser), 0);
        const std::string link = player + "/" + c.link;
        linkAs(roots + "/" + c.target, link, kOtherUser);
        const std::vector<std::string> before = contentsOf(folder.path());

        std::vector<std::string> environment = c.environment(player);
        environment.push_back(runtime);
        const Ended ended = runCopy({"--script", script}, environment);
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_EQ(lines(ended.message), 1u) << ended.message;
        EXPECT_NE(ended.message.find("cannot be entered (Permission denied)"), std::string::npos)
            << ended.message;
        EXPECT_EQ(ended.message.find("//"), std::string::npos) << ended.message;
        EXPECT_NE(ended.message.find("nothing is saved this run"), std::string::npos) << ended.message;
        EXPECT_EQ(contentsOf(folder.path()), before) << "something was read aside, made or changed";
    }
}

// Root's own link at the store whose text goes through the player's link to a folder of root's, in the
// player's settings folder: the run as root is the player's, which cannot use the link. It is set
// aside, nothing is written where it leads, and the settings are saved in the settings folder.
TEST_F(OneCopyTest, RootsLinkAtTheStoreThroughAFolderLinkThePlayerMadeWritesNothingWhereItLeads) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        bool storeThere; // root's folder holds a file at the name the link gives
    };
    testsupport::ScopedVariable temporary("TMPDIR", NOMLET2_BINARY_DIR);
    testsupport::ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    const std::string script = writeScript(scratch.path() + "/run.script");
    const std::string runtime = homes::runtimeFolderOf(scratch.path());
    for (const Case& c : {Case{"a file of root's there", true}, Case{"nothing there yet", false}}) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        const std::string roots = makeRootOnlyFolder(folder.path() + "/root-only") + "/nomlet2";
        if (!c.storeThere) {
            ASSERT_EQ(unlink((roots + "/registry.reg").c_str()), 0);
        }
        const std::string storeFolder = folder.path() + "/settings";
        ASSERT_EQ(mkdir(storeFolder.c_str(), 0755), 0);
        ASSERT_EQ(chown(storeFolder.c_str(), kOtherUser, kOtherUser), 0);
        linkAs(roots, storeFolder + "/sub", kOtherUser);
        linkAs("sub/registry.reg", storeFolder + "/registry.reg", 0);
        const std::vector<std::string> before = contentsOf(roots);
        testsupport::ScopedVariable variable("NOMLET2_HOME", storeFolder.c_str());
        restart();

        const Ended ended = runCopy({"--script", script}, {runtime});
        EXPECT_EQ(ended.code, 0) << ended.message;
        EXPECT_NE(ended.message.find("aside to " + storeFolder + "/registry.reg.bad"), std::string::npos)
            << ended.message;
        EXPECT_EQ(contentsOf(roots), before) << "something was written where the link leads";
        struct stat kept {};
        ASSERT_EQ(lstat((storeFolder + "/registry.reg.bad").c_str(), &kept), 0);
        EXPECT_TRUE(S_ISLNK(kept.st_mode));
        struct stat store {};
        ASSERT_EQ(lstat((storeFolder + "/registry.reg").c_str(), &store), 0);
        EXPECT_TRUE(S_ISREG(store.st_mode));
        EXPECT_EQ(storedLaunches(), 1u) << "the run started on the defaults and saved";
        restart();
    }
}

// The player's way may pass their own links and root's (a dotfiles folder, a link the system made):
// the folder they lead to is made there and the settings are kept, without a word.
TEST_F(OneCopyTest, APlayerGoesThroughTheirOwnLinksAndRootsOnTheWayToTheSettingsFolder) {
    if (const std::string why = whyTheOtherUserCannotRun(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        uid_t linkOwner;
    };
    for (const Case& c : {Case{"the player's own link", kOtherUser}, Case{"a link of root's", 0}}) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        ASSERT_EQ(chown(folder.path().c_str(), kOtherUser, kOtherUser), 0);
        const std::string real = folder.path() + "/real";
        ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
        ASSERT_EQ(chown(real.c_str(), kOtherUser, kOtherUser), 0);
        // Relative, as the program run inside the folder reads it.
        linkAs("real", folder.path() + "/link", c.linkOwner);
        const std::string script = writeOtherUsersScript(folder.path());

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const auto [code, message] =
                runCopyAsOtherUser(folder.path(), {"--script", script}, {}, "link/nomlet2");
            EXPECT_EQ(code, 0) << message;
            EXPECT_EQ(message, "");
        }
        struct stat link {};
        ASSERT_EQ(lstat((folder.path() + "/link").c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays";
        struct stat store {};
        ASSERT_EQ(stat((real + "/nomlet2/registry.reg").c_str(), &store), 0);
        EXPECT_EQ(store.st_uid, kOtherUser);
        const std::string stored = real + "/nomlet2";
        testsupport::ScopedVariable variable("NOMLET2_HOME", stored.c_str());
        EXPECT_EQ(storedLaunches(), 2u) << "a run's launch was not kept";
        restart();
    }
}

} // namespace
