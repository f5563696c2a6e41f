// Several writers saving one picture path at once: every save goes through and the last one's picture
// stays, whole. Only a regular file at the path is replaced.

#include "gdi/PngWriter.h"
#include "support/HangLimit.h"
#include "support/PngFile.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::entriesOf;

std::unique_ptr<platform::Surface> testPicture() {
    auto surface = platform::Surface::create(64, 48, platform::PixelFormat::Colour);
    for (int y = 0; surface && y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            surface->setPixel(x, y, static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5));
    return surface;
}

// The other writer makes and removes a plain file at the path as fast as it can, so each save finds the
// path changed between its look and its rename, one way or the other.
TEST(PngWriter, AFileMadeOrRemovedAtThePathMeanwhileIsReplacedAndEverySaveGoesThrough) {
    testsupport::ScratchDirectory scratch;
    const std::string shots = scratch.path() + "/shots";
    const std::string others = scratch.path() + "/others";
    ASSERT_TRUE(fs::create_directory(shots));
    ASSERT_TRUE(fs::create_directory(others));
    const std::string path = shots + "/shot.png";
    auto surface = testPicture();
    ASSERT_TRUE(surface);

    std::atomic<bool> done{false};
    std::thread other([&] {
        const std::string mine = others + "/other";
        while (!done) {
            std::ofstream(mine) << "another writer's picture";
            std::rename(mine.c_str(), path.c_str());
            std::remove(path.c_str());
        }
    });
    constexpr int kSaves = 300;
    int failed = 0;
    std::string problems;
    for (int save = 0; save < kSaves; ++save) {
        std::string problem;
        if (!platform::writePng(*surface, path, &problem)) {
            ++failed;
            problems += problem + "\n";
        }
    }
    done = true;
    other.join();

    EXPECT_EQ(failed, 0) << problems;
    ASSERT_TRUE(platform::writePng(*surface, path));
    const testsupport::PngPixels picture = testsupport::readPng(path);
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 48);
    EXPECT_EQ(entriesOf(shots), std::vector<std::string>{"shot.png"}) << "a temporary file was left";
}

// The umask belongs to the whole process: a picture that changed it for a moment, even to read it,
// would give a file another thread makes meanwhile the wrong permissions.
TEST(PngWriter, PicturesLeaveTheUmaskToOtherThreadsFilesAndANewOneGetsWhatItGives) {
    testsupport::ScratchDirectory scratch;
    constexpr mode_t kMask = 027;
    constexpr mode_t kMasked = 0640; // 0666 under kMask
    struct RestoreUmask {
        mode_t old;
        ~RestoreUmask() { umask(old); }
    } restore{umask(kMask)};
    auto surface = platform::Surface::create(1, 1, platform::PixelFormat::Colour);
    ASSERT_TRUE(surface);

    std::atomic<bool> done{false};
    int made = 0;
    int wrong = 0;
    std::thread maker([&] {
        const std::string file = scratch.path() + "/made";
        while (!done) {
            const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            struct stat info {};
            if (fd >= 0 && fstat(fd, &info) == 0) {
                ++made;
                wrong += (info.st_mode & 0777) != kMasked;
            }
            close(fd);
            unlink(file.c_str());
        }
    });
    // Each picture is a new file: an old one would keep its own permissions.
    const std::string picture = scratch.path() + "/picture.png";
    constexpr int kPictures = 2000;
    int failed = 0;
    for (int i = 0; i < kPictures; ++i) {
        unlink(picture.c_str());
        failed += !platform::writePng(*surface, picture);
    }
    done = true;
    maker.join();

    EXPECT_EQ(failed, 0);
    EXPECT_GT(made, 0);
    EXPECT_EQ(wrong, 0) << "of " << made << " files made while pictures were written";
    struct stat info {};
    ASSERT_EQ(stat(picture.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, kMasked);
}

// Two script runs, each with a home and a runtime folder of its own, taking screenshots to one path.
TEST(PngWriter, TwoRunsSavingOnePictureAtOnceBothSucceedAndLeaveAWholePicture) {
    testsupport::ScratchDirectory scratch;
    const std::string shots = scratch.path() + "/shots";
    ASSERT_TRUE(fs::create_directory(shots));
    const std::string path = shots + "/shot.png";
    const std::string script = scratch.path() + "/shots.script";
    constexpr int kShots = 40;
    {
        std::ofstream out(script);
        for (int shot = 0; shot < kShots; ++shot)
            out << "screenshot " << path << "\n";
    }
    std::vector<std::vector<std::string>> environments;
    for (const char* run : {"first", "second"}) {
        const std::string folder = scratch.path() + "/" + run;
        ASSERT_TRUE(fs::create_directory(folder));
        environments.push_back({"NOMLET2_HOME=" + folder, "XDG_RUNTIME_DIR=" + folder});
    }

    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Every other round starts with no picture there yet.
        if (round % 2 == 0)
            fs::remove(path);
        testsupport::RunningProgram first({"--headless", "--script", script}, environments[0]);
        testsupport::RunningProgram second({"--headless", "--script", script}, environments[1]);
        EXPECT_EQ(first.exitCodeWithin(testsupport::kHangLimit), 0);
        EXPECT_EQ(second.exitCodeWithin(testsupport::kHangLimit), 0);
    }
    const testsupport::PngPixels picture = testsupport::readPng(path);
    EXPECT_EQ(picture.width, 240);
    EXPECT_EQ(picture.height, 320);
    EXPECT_EQ(entriesOf(shots), std::vector<std::string>{"shot.png"}) << "a temporary file was left";
}

} // namespace
