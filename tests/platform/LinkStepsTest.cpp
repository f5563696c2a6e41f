// A chain of links is followed by hand as far as the system itself follows one, and no further: in the
// settings folder's path and at the store alike.

#include "system/LinkSteps.h"
#include "registry/StoreFile.h"
#include "support/TestEnvironment.h"
#include "system/FolderWalk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLimit = platform::LinkSteps::kMaxLinks;

class LinkStepsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

    std::string path(const std::string& name) const { return scratch_.path() + "/" + name; }

    // link-1 -> link-2 -> ... -> link-count -> target: a path through link-1 passes count links.
    void chain(int count, const std::string& target) {
        for (int i = 1; i <= count; ++i) {
            const std::string to = i == count ? target : "link-" + std::to_string(i + 1);
            ASSERT_EQ(symlink(to.c_str(), path("link-" + std::to_string(i)).c_str()), 0);
        }
    }

    testsupport::ScratchDirectory scratch_;
};

TEST_F(LinkStepsTest, TheFolderWalkFollowsAsManyLinksAsTheSystemAndCallsOneMoreALoop) {
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);
    chain(kLimit + 1, "folder");
    // The system's own answer for the same chains, so the limit is the system's and not a guess.
    struct stat info {};
    EXPECT_EQ(stat(path("link-2").c_str(), &info), 0);
    EXPECT_NE(stat(path("link-1").c_str(), &info), 0);
    EXPECT_EQ(errno, ELOOP);

    const platform::FolderWalk within = platform::walkToFolder(AT_FDCWD, "", path("link-2"), false);
    EXPECT_EQ(within.end, platform::FolderWalk::End::Opened) << within.problem(path("link-2"));
    const platform::FolderWalk beyond = platform::walkToFolder(AT_FDCWD, "", path("link-1"), false);
    EXPECT_EQ(beyond.end, platform::FolderWalk::End::Failed);
    EXPECT_EQ(beyond.error, ELOOP);
}

TEST_F(LinkStepsTest, TheStoreIsWrittenThroughAsManyLinksAsTheSystemFollowsAndNoMore) {
    std::ofstream(path("store")) << "";
    chain(kLimit + 1, "store");
    const int folder = open(scratch_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const platform::StoreFile within = platform::findStoreFile(folder, "link-2", path("link-2"));
    const platform::StoreFile beyond = platform::findStoreFile(folder, "link-1", path("link-1"));
    close(folder);
    EXPECT_EQ(within.kind, platform::StoreFile::Kind::Linked) << within.refusal;
    EXPECT_EQ(within.name, "store");
    EXPECT_EQ(beyond.kind, platform::StoreFile::Kind::RefusedLink);
    EXPECT_NE(beyond.refusal.find(std::strerror(ELOOP)), std::string::npos) << beyond.refusal;
}

} // namespace
