// The game screen as a player sees it: the Ready screen of level 1 on every layout compared pixel for
// pixel with the stored pictures, and pictures of each state written for review.
//
// After a deliberate change of the artwork or the layout, write the stored pictures anew with
//     make golden-pictures
// and look at them before committing.

#include "GameScreenTestSupport.h"

#include "../support/PngFile.h"
#include "game/RedrawFlags.h"
#include "gdi/PngWriter.h"

#include <cstdlib>

namespace {

using gamescreentest::GameScreenWorld;

// One stored picture per device; for example, portrait reads
// tests/golden/gamescreen-ready-portrait.png under the source directory.
std::string goldenPath(const std::string& device) {
    return std::string(NOMLET2_SOURCE_DIR) + "/tests/golden/gamescreen-ready-" + device + ".png";
}

bool updatingGoldenPictures() {
    // Updating is on when NOMLET2_UPDATE_GOLDEN is set to anything other than empty or "0".
    const char* value = std::getenv("NOMLET2_UPDATE_GOLDEN");
    return value && *value && std::string(value) != "0";
}

// The test parameter is the device name, which the constructor hands to GameScreenWorld to choose
// the layout.
class GameScreenPictures : public ::testing::TestWithParam<const char*>, public GameScreenWorld {
protected:
    GameScreenPictures() : GameScreenWorld(GetParam()) {}
};

TEST_P(GameScreenPictures, TheReadyScreenOfLevelOneMatchesItsStoredPicture) {
    build(1);
    frames(1);
    const std::string device = GetParam();
    const std::string golden = goldenPath(device);
    // In update mode the back buffer becomes the new stored picture, and the test skips instead of
    // comparing the picture with itself.
    if (updatingGoldenPictures()) {
        ASSERT_TRUE(platform::writeDcPng(backDC(), golden));
        GTEST_SKIP() << "wrote " << golden;
    }

    const testsupport::PngPixels stored = testsupport::readPng(golden);
    // Empty pixels means the file could not be read.
    ASSERT_FALSE(stored.pixels.empty()) << "cannot read " << golden;
    RECT client{};
    GetClientRect(mainWindow, &client);
    // The stored picture must have exactly the client area's size; otherwise the pixel loop would
    // compare the wrong places.
    ASSERT_EQ(stored.width, client.right);
    ASSERT_EQ(stored.height, client.bottom);
    int differing = 0;
    for (int y = 0; y < stored.height; ++y)
        for (int x = 0; x < stored.width; ++x) {
            const COLORREF seen = GetPixel(backDC(), x, y);
            // Packs the COLORREF into 0xRRGGBB, the form the comparison with stored.at uses.
            const uint32_t rgb =
                uint32_t(GetRValue(seen)) << 16 | uint32_t(GetGValue(seen)) << 8 | GetBValue(seen);
            // Every difference is counted, but only the first five are reported one by one, to
            // keep the output short.
            if (rgb != stored.at(x, y) && differing++ < 5)
                ADD_FAILURE() << "(" << x << "," << y << ") is " << std::hex << rgb << ", stored "
                              << stored.at(x, y);
        }
    EXPECT_EQ(differing, 0);

    ASSERT_TRUE(screenFitsDevice()) << "the emulated screen is another device's";
    EXPECT_TRUE(saveScreenshot("gamescreen-ready-" + device + ".png"));
    // What the window shows is the back buffer.
    const POINT middle = onScreen(client.right / 2, client.bottom / 2);
    const COLORREF back = GetPixel(backDC(), client.right / 2, client.bottom / 2);
    EXPECT_EQ(session.pixel(middle.x, middle.y),
              uint32_t(GetRValue(back)) << 16 | uint32_t(GetGValue(back)) << 8 | GetBValue(back));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, GameScreenPictures, ::testing::Values("portrait", "landscape", "tall"),
                         [](const auto& testCase) { return std::string(testCase.param); });

class GameScreenReview : public ::testing::Test, public GameScreenWorld {};

TEST_F(GameScreenReview, EachStateIsWrittenForReview) {
    ASSERT_TRUE(screenFitsDevice()) << "the emulated screen is another device's";
    settings.iShowFPS = 1;
    build(1);
    start();
    session.keyDown(VK_LEFT);
    // 150 frames with the left key held move the player past the level-start freeze before the
    // running picture is taken.
    frames(150);
    ASSERT_EQ(screen->state(), GameState::Running);
    EXPECT_TRUE(saveScreenshot("gamescreen-running.png"));

    command(GameScreen::kCommandPause);
    frames(1);
    EXPECT_TRUE(saveScreenshot("gamescreen-paused.png"));

    command(GameScreen::kCommandPause);
    progress.lives = 1;
    ghost(0)->placeAtCell(player()->currentCell());
    // Up to 400 frames are allowed for the ghost on the player's cell to end the last life.
    for (int i = 0; i < 400 && screen->state() == GameState::Running; ++i)
        frames(1);
    ASSERT_EQ(screen->state(), GameState::Over);
    frames(1);
    EXPECT_TRUE(saveScreenshot("gamescreen-over.png"));

    progress.reset();
    // The test asserts that clearing level 22 sets gameWon.
    build(22);
    start();
    frames(40);
    // Every dot eaten but the last, which the next tick finds gone.
    for (int x = 0; x < MazeGrid::kWidth; ++x)
        for (int y = 0; y < MazeGrid::kHeight; ++y)
            model->maze.take(x, y);
    // A full redraw, so the emptied maze is on screen before the two frames that end the game.
    screen->redraw(RedrawFlags::All, 0);
    frames(2);
    ASSERT_EQ(screen->state(), GameState::Over);
    ASSERT_TRUE(model->gameWon);
    EXPECT_TRUE(saveScreenshot("gamescreen-won.png"));
}

TEST(GameScreenSmallLandscape, TheThreeHundredTwentyByTwoHundredFortyScreenIsWrittenForReview) {
    // A stand-alone world for the 320 × 240 device, outside the parameterised suite.
    GameScreenWorld world("320x240");
    ASSERT_TRUE(GameScreenWorld::screenFitsDevice()) << "the emulated screen is another device's";
    world.build(1);
    world.frames(1);
    EXPECT_TRUE(world.saveScreenshot("gamescreen-ready-320x240.png"));
}

} // namespace
