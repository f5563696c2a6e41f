// What a run as root makes or finds of its own in a folder another user owns is given to that user, and
// nothing else: not a file with a second name elsewhere (a hard link planted to one of root's files),
// not one moved away since it was opened, not another user's, not anything in root's own folder.

#include "system/FolderOwner.h"
#include "support/FileOwner.h"
#include "support/TestEnvironment.h"
#include "system/FileDescriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::FileDescriptor;
using testsupport::FileOwner;
using testsupport::ownerOf;

constexpr uid_t kPlayer = 65534; // nobody
constexpr uid_t kThirdUser = 65533;

constexpr FileOwner kPlayers{kPlayer, kPlayer};
constexpr FileOwner kRoots{0, 0};

class FolderOwnerTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "giving a file to another user needs root";
        ASSERT_FALSE(scratch_.path().empty());
        ASSERT_EQ(mkdir(players().c_str(), 0755), 0);
        ASSERT_EQ(chown(players().c_str(), kPlayer, kPlayer), 0);
    }

    // The player's folder, and root's own beside it.
    std::string players() const { return scratch_.path() + "/player"; }
    std::string roots() const { return scratch_.path(); }

    static FileDescriptor openFolder(const std::string& path) {
        return FileDescriptor(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    static void makeFile(const std::string& path, FileOwner owner) {
        ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        ASSERT_EQ(chown(path.c_str(), owner.user, owner.group), 0);
    }

private:
    testsupport::ScratchDirectory scratch_;
};

TEST_F(FolderOwnerTest, OnlyRootsFileWhoseOneNameIsInThePlayersFolderIsGivenBack) {
    struct Case {
        const char* name;
        bool inPlayers;                               // else in root's folder
        FileOwner owner;                              // of the file
        std::function<void(const std::string&)> then; // done to the file once it is open
        FileOwner expected;
    };
    const Case cases[] = {
        {"root's file in the player's folder", true, kRoots, nullptr, kPlayers},
        {"root's file with a second name in root's folder", true, kRoots,
         [this](const std::string& file) { ASSERT_EQ(link(file.c_str(), (roots() + "/second").c_str()), 0); },
         kRoots},
        {"root's file moved away since it was opened", true, kRoots,
         [this](const std::string& file) {
             ASSERT_EQ(rename(file.c_str(), (roots() + "/moved").c_str()), 0);
         },
         kRoots},
        {"a third user's file in the player's folder",
         true,
         {kThirdUser, kThirdUser},
         nullptr,
         {kThirdUser, kThirdUser}},
        {"root's file in root's folder", false, kRoots, nullptr, kRoots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.inPlayers ? players() : roots();
        const std::string file = folder + "/registry.reg";
        makeFile(file, c.owner);
        const FileDescriptor opened(open(file.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(opened.ok());
        if (c.then)
            c.then(file);
        const FileDescriptor at = openFolder(folder);
        errno = EINTR;
        platform::giveBackFile(opened.get(), at.get(), "registry.reg");
        EXPECT_EQ(errno, EINTR) << "errno is kept";
        struct stat info {};
        ASSERT_EQ(fstat(opened.get(), &info), 0);
        EXPECT_EQ((FileOwner{info.st_uid, info.st_gid}), c.expected);
        for (const char* name : {"/registry.reg", "/second", "/moved"}) {
            unlink((players() + name).c_str());
            unlink((roots() + name).c_str());
        }
    }
}

// A folder root makes in the player's folder is the player's; a link put at its name since is not
// followed, and what it leads to stays root's.
TEST_F(FolderOwnerTest, AFolderMadeInThePlayersFolderIsThePlayersAndALinkAtItsNameIsNotFollowed) {
    const FileDescriptor player = openFolder(players());
    const std::string made = players() + "/made";
    ASSERT_EQ(mkdir(made.c_str(), 0700), 0);
    platform::giveMadeFolder(player.get(), "made");
    EXPECT_EQ(ownerOf(made), kPlayers);

    const std::string rootsFolder = roots() + "/root-only";
    ASSERT_EQ(mkdir(rootsFolder.c_str(), 0700), 0);
    ASSERT_EQ(symlink(rootsFolder.c_str(), (players() + "/link").c_str()), 0);
    platform::giveMadeFolder(player.get(), "link");
    EXPECT_EQ(ownerOf(rootsFolder), kRoots);

    const FileDescriptor root = openFolder(roots());
    const std::string inRoots = roots() + "/made";
    ASSERT_EQ(mkdir(inRoots.c_str(), 0700), 0);
    platform::giveMadeFolder(root.get(), "made");
    EXPECT_EQ(ownerOf(inRoots), kRoots);
}

// Root's settings folder is given back where the folder it is in is the player's, and only there.
TEST_F(FolderOwnerTest, RootsFolderIsGivenBackOnlyWhereTheFolderItIsInIsThePlayers) {
    struct Case {
        const char* name;
        std::string folder;
        FileOwner expected;
    };
    const Case cases[] = {
        {"in the player's folder", players() + "/nomlet2", kPlayers},
        {"in root's folder", roots() + "/nomlet2", kRoots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mkdir(c.folder.c_str(), 0700), 0);
        const FileDescriptor opened = openFolder(c.folder);
        platform::giveBackFolder(opened.get());
        EXPECT_EQ(ownerOf(c.folder), c.expected);
    }
}

} // namespace
