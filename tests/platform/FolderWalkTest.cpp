// A folder reached by its path one name at a time: the running user's links and root's are followed as
// the system follows them, another user's stop the way, and every other way to fail is told apart.

#include "system/FolderWalk.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using End = platform::FolderWalk::End;

constexpr uid_t kOtherUser = 65534; // nobody

// The device and inode of what path names (followed by the system), to tell which folder was opened.
std::pair<dev_t, ino_t> identityOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

std::pair<dev_t, ino_t> identityOf(int fd) {
    struct stat info {};
    EXPECT_EQ(fstat(fd, &info), 0);
    return {info.st_dev, info.st_ino};
}

class FolderWalkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        ASSERT_EQ(mkdir(path("real").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(path("real/inner").c_str(), 0700), 0);
    }

    std::string path(const std::string& name) const { return scratch_.path() + "/" + name; }

    void link(const std::string& target, const std::string& name, std::optional<uid_t> owner = std::nullopt) {
        ASSERT_EQ(symlink(target.c_str(), path(name).c_str()), 0) << name;
        if (owner) {
            ASSERT_EQ(lchown(path(name).c_str(), *owner, *owner), 0);
        }
    }

    testsupport::ScratchDirectory scratch_;
};

TEST_F(FolderWalkTest, TheUsersOwnLinksAreFollowedAsTheSystemFollowsThem) {
    link("real", "relative");
    link(path("real"), "absolute");
    link("relative/inner/..", "through-dots");
    link("absolute", "chain");
    struct Case {
        const char* name;
        std::string path;
        std::string same; // the folder it must reach, as the system reads it
    };
    const Case cases[] = {
        {"a plain path", path("real/inner"), path("real/inner")},
        {"a relative link", path("relative/inner"), path("real/inner")},
        {"an absolute link", path("absolute/inner"), path("real/inner")},
        {"dots inside a link", path("through-dots/inner"), path("real/inner")},
        {"a link to a link", path("chain"), path("real")},
        {"slashes and dots in the path", path("real//./inner/"), path("real/inner")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", c.path, false);
        ASSERT_EQ(walk.end, End::Opened) << walk.problem(c.path);
        EXPECT_EQ(identityOf(walk.folder.get()), identityOf(c.same));
    }
}

TEST_F(FolderWalkTest, AMissingFolderIsMadeOwnerOnlyOnlyWhenAskedAndTheRelativePathStartsAtTheFolderGiven) {
    const int from = open(path("real").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(from, 0);
    const platform::FolderWalk missing = platform::walkToFolder(from, path("real"), "new/deeper", false);
    EXPECT_EQ(missing.end, End::Missing);
    EXPECT_EQ(missing.at, path("real/new"));
    const platform::FolderWalk made = platform::walkToFolder(from, path("real"), "new/deeper", true);
    close(from);
    ASSERT_EQ(made.end, End::Opened);
    EXPECT_EQ(identityOf(made.folder.get()), identityOf(path("real/new/deeper")));
    struct stat info {};
    ASSERT_EQ(stat(path("real/new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Each way to fail names where it stopped; none opens anything.
TEST_F(FolderWalkTest, AFileOnTheWayALoopAndATooLongPathFail) {
    ASSERT_EQ(close(open(path("file").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)), 0);
    link("loop-b", "loop-a");
    link("loop-a", "loop-b");
    struct Case {
        const char* name;
        std::string path;
        int error;
        std::string at;
    };
    const Case cases[] = {
        {"a file on the way", path("file/inner"), ENOTDIR, path("file")},
        {"a loop of links", path("loop-a"), ELOOP, ""},
        {"a path longer than the system takes", std::string(PATH_MAX, 'd'), ENAMETOOLONG, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", c.path, true);
        EXPECT_EQ(walk.end, End::Failed);
        EXPECT_EQ(walk.error, c.error);
        EXPECT_FALSE(walk.folder.ok());
        if (!c.at.empty()) {
            EXPECT_EQ(walk.at, c.at);
        }
    }
}

// Another user's link stops the way, also for root, wherever it stands on it. (Root's own links are
// followed by everyone: the app tests run the player's game through one.)
TEST_F(FolderWalkTest, AnotherUsersLinkStopsTheWayWhereverItStands) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user's needs root to make";
    link("real", "others", kOtherUser);
    link("others/inner", "own-through-others");
    struct Case {
        const char* name;
        std::string path;
        std::string refused; // the link named
        bool itself;         // the link is told as the folder itself
    };
    const Case cases[] = {
        {"another user's link as the folder", path("others"), path("others"), true},
        {"another user's link as the folder, named with a trailing slash", path("others") + "/",
         path("others"), true},
        {"another user's link as the folder, named through ./", path("./others"), path("others"), true},
        {"another user's link above the folder", path("others/inner"), path("others"), false},
        {"the user's own link whose text goes through another user's", path("own-through-others"),
         path("others"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", c.path, true);
        EXPECT_EQ(walk.end, End::RefusedLink);
        EXPECT_EQ(walk.at, c.refused);
        EXPECT_FALSE(walk.folder.ok());
        // The folder itself is named as it was given.
        const std::string said = c.itself ? "the settings folder " + c.path + " is a link another user made"
                                          : "passes " + c.refused + ", a link another user made";
        EXPECT_NE(walk.problem(c.path).find(said), std::string::npos) << walk.problem(c.path);
    }
    EXPECT_EQ(testsupport::entriesOf(path("real/inner")), std::vector<std::string>{}) << "something was made";
}

// A link with a second name says nothing of who put it where it stands (a player may hard-link root's
// link into their own folder), so it was made by whoever may write into its folder: its owner, where
// only the owner may. So ostree's /home (root's link with two names in /) is followed by everyone, while
// one in a folder others may write into too is followed by nobody.
TEST_F(FolderWalkTest, ALinkWithASecondNameIsMadeByWhoeverMayWriteIntoItsFolder) {
    struct Case {
        const char* name;
        mode_t mode; // of the folder the link and its second name stand in
        bool followed;
    };
    const Case cases[] = {
        {"laid-out", 0755, true},
        {"owner-only", 0700, true},
        {"group-written", 0775, false},
        {"shared", 01777, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mkdir(path(c.name).c_str(), 0700), 0);
        ASSERT_EQ(chmod(path(c.name).c_str(), c.mode), 0);
        const std::string link = std::string(c.name) + "/home";
        this->link(path("real"), link);
        ASSERT_EQ(
            linkat(AT_FDCWD, path(link).c_str(), AT_FDCWD, path(std::string(c.name) + "/again").c_str(), 0),
            0);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", path(link) + "/inner", false);
        if (c.followed) {
            ASSERT_EQ(walk.end, End::Opened);
            EXPECT_EQ(identityOf(walk.folder.get()), identityOf(path("real/inner")));
        } else {
            EXPECT_EQ(walk.end, End::RefusedLink);
            EXPECT_EQ(walk.at, path(link));
        }
    }
}

// Root's link hard-linked into a folder of the player's was put there by the player: root does not
// follow it.
TEST_F(FolderWalkTest, RootsLinkWithASecondNameInAPlayersFolderIsThePlayers) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder of another user's needs root to make";
    ASSERT_EQ(mkdir(path("players").c_str(), 0755), 0);
    ASSERT_EQ(chown(path("players").c_str(), kOtherUser, kOtherUser), 0);
    link(path("real"), "roots-link");
    ASSERT_EQ(linkat(AT_FDCWD, path("roots-link").c_str(), AT_FDCWD, path("players/planted").c_str(), 0), 0);
    const platform::FolderWalk walk =
        platform::walkToFolder(AT_FDCWD, "", path("players/planted") + "/inner", false);
    EXPECT_EQ(walk.end, End::RefusedLink);
    EXPECT_EQ(walk.at, path("players/planted"));
    EXPECT_EQ(walk.owner, kOtherUser);
}

// Whose a path is: the owner of its deepest folder, or the maker of its deepest link, that is not root,
// wherever the walk ends; 0 where all are root's.
TEST_F(FolderWalkTest, AWalkTellsTheDeepestOwnerOnTheWayThatIsNotRoot) {
    if (geteuid() != 0)
        GTEST_SKIP() << "folders of other users need root to make";
    constexpr gid_t kPlayersGroup = 100;
    ASSERT_EQ(mkdir(path("players").c_str(), 0755), 0);
    ASSERT_EQ(chown(path("players").c_str(), kOtherUser, kPlayersGroup), 0);
    ASSERT_EQ(mkdir(path("players/roots").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path("holder").c_str(), 0755), 0);
    link(path("real"), "holder/others", kOtherUser);
    link(path("real"), "roots-link");
    struct Case {
        const char* name;
        std::string path;
        End end;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {"root's folders alone", path("real/inner"), End::Opened, 0, 0},
        {"through root's link, to a missing name", path("roots-link/missing"), End::Missing, 0, 0},
        {"a player's folder above root's", path("players/roots"), End::Opened, kOtherUser, kPlayersGroup},
        {"a player's folder above a missing name", path("players/roots/missing/deeper"), End::Missing,
         kOtherUser, kPlayersGroup},
        {"a player's link, not followed", path("holder/others/inner"), End::RefusedLink, kOtherUser,
         kOtherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", c.path, false);
        EXPECT_EQ(walk.end, c.end);
        EXPECT_EQ(walk.owner, c.owner);
        EXPECT_EQ(walk.ownersGroup, c.group);
    }
}

// A run that stays root walks only root's folders, and opens as its settings folder only one no other
// user may write into: it never makes or writes anything in a folder of another user's.
TEST_F(FolderWalkTest, WithRootsOnlyEveryFolderMustBeRootsAndTheFolderRootsAlone) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root walks with rootsOnly";
    ASSERT_EQ(mkdir(path("players").c_str(), 0755), 0);
    ASSERT_EQ(chown(path("players").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(mkdir(path("players/roots").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path("shared").c_str(), 0700), 0);
    ASSERT_EQ(chmod(path("shared").c_str(), 01777), 0);
    struct Case {
        const char* name;
        std::string path;
        End end;
        std::string at;
        std::string said;
    };
    const Case cases[] = {
        {"root's own, made", path("real/made"), End::Opened, path("real/made"), ""},
        {"made in a shared folder of root's", path("shared/made"), End::Opened, path("shared/made"), ""},
        {"a player's folder on the way", path("players/roots/nomlet2"), End::OthersFolder, path("players"),
         "passes " + path("players") + ", a folder of another user's, and a run as root keeps out of it"},
        {"a player's folder as the folder", path("players"), End::OthersFolder, "",
         "is another user's, and a run as root keeps out of it"},
        {"a shared folder as the folder", path("shared"), End::OpenToOthers, "",
         "may be written by other users, and a run as root keeps out of it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", c.path, true, false, true);
        EXPECT_EQ(walk.end, c.end);
        EXPECT_EQ(walk.at, c.at);
        EXPECT_NE(walk.problem(c.path).find(c.said), std::string::npos) << walk.problem(c.path);
    }
    EXPECT_EQ(testsupport::entriesOf(path("players/roots")), std::vector<std::string>{})
        << "made in a player's";
}

// A walk that stops hands back the deepest folder it reached, from which the owner of a path's nearest
// folder that is there is read; an opened one hands back only the folder.
TEST_F(FolderWalkTest, AWalkThatStopsHandsBackTheDeepestFolderItReached) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user's needs root to make";
    link("real", "own");
    link("real", "others", kOtherUser);
    std::ofstream(path("file")) << "not a folder\n";
    struct Case {
        const char* name;
        std::string path;
        End end;
        std::string reached;
    };
    const Case cases[] = {
        {"a missing name", path("real/inner/missing/deeper"), End::Missing, path("real/inner")},
        {"a missing name past the user's own link", path("own/missing"), End::Missing, path("real")},
        {"another user's link", path("others/inner"), End::RefusedLink, scratch_.path()},
        {"a file on the way", path("file/inner"), End::Failed, scratch_.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FolderWalk walk = platform::walkToFolder(AT_FDCWD, "", c.path, false);
        EXPECT_EQ(walk.end, c.end);
        ASSERT_TRUE(walk.reached.ok());
        EXPECT_EQ(identityOf(walk.reached.get()), identityOf(c.reached));
    }
    const platform::FolderWalk opened = platform::walkToFolder(AT_FDCWD, "", path("own/inner"), false);
    ASSERT_EQ(opened.end, End::Opened);
    EXPECT_FALSE(opened.reached.ok());
}

} // namespace
