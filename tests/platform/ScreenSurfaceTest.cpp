// The emulated screen is always the chosen device's: one chosen after another gets a screen of its own
// size, and every headless session starts on a black screen, whatever an earlier one drew.

#include "gdi/ScreenSurface.h"
#include "DeviceProfile.h"
#include "platform/drivers/HeadlessSession.h"
#include "platform/gdi.h"

#include <gtest/gtest.h>

namespace {

// Each test may choose devices, and the destructor puts back the default profile so that no later
// test starts on another device's screen.
class ScreenSurfaceTest : public ::testing::Test {
protected:
    ~ScreenSurfaceTest() override { platform::setDeviceProfile(platform::DeviceProfile{}); }

    // A name the device table does not know fails the test, but the ASSERT only ends this helper,
    // so the caller goes on with the profile chosen before.
    static void choose(const char* device) {
        platform::DeviceProfile profile;
        ASSERT_TRUE(platform::deviceProfileByName(device, &profile)) << device;
        platform::setDeviceProfile(profile);
    }
};

TEST_F(ScreenSurfaceTest, EachDeviceChosenInTurnGetsAScreenOfItsOwnSizeThatScreenDCsCover) {
    const struct {
        const char* device;
        int width;
        int height;
    } cases[] = {{"tall", 480, 640}, {"portrait", 240, 320}, {"landscape", 480, 240}, {"240x319", 240, 319}};
    // The address from before any choice is kept, so each later choice must resize this same
    // Surface rather than make a new one.
    platform::Surface* first = &platform::screenSurface();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        choose(c.device);
        platform::Surface& screen = platform::screenSurface();
        EXPECT_EQ(&screen, first) << "whatever holds the screen keeps holding it";
        EXPECT_EQ(screen.width(), c.width);
        EXPECT_EQ(screen.height(), c.height);
        // A pixel in the far corner is drawn and read back through a screen DC.
        HDC dc = GetDC(nullptr);
        ASSERT_NE(dc, nullptr);
        // RGB(1, 2, 3) is the COLORREF 0x030201, but the surface reads back 0x010203, so red ends
        // up as the high byte of the stored pixel.
        SetPixel(dc, c.width - 1, c.height - 1, RGB(1, 2, 3));
        EXPECT_EQ(screen.pixel(c.width - 1, c.height - 1), 0x010203u);
        // x equal to the width is one column past the last one.
        EXPECT_EQ(GetPixel(dc, c.width, c.height - 1), CLR_INVALID) << "nothing beyond the edge";
        ReleaseDC(nullptr, dc);
    }
}

TEST_F(ScreenSurfaceTest, ANewSessionStartsOnABlackScreenWhateverTheOneBeforeDrew) {
    {
        platform::HeadlessSession earlier;
        // 240 by 320 is the whole default screen, as the last test shows.
        platform::screenSurface().fill(RECT{0, 0, 240, 320}, 0xFFFFFF);
        EXPECT_EQ(earlier.pixel(120, 160), 0xFFFFFFu);
    }
    platform::HeadlessSession session;
    int lit = 0;
    // Any pixel left lit by the earlier session would count here.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            lit += session.pixel(x, y) != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(ScreenSurfaceTest, ASessionMadeAfterAnotherDeviceWasChosenAndPutBackHasTheDefaultScreen) {
    choose("tall");
    {
        platform::HeadlessSession tall;
        // "tall" is 480 by 640, so (479, 639) is its far corner.
        EXPECT_EQ(tall.pixel(479, 639), 0u);
        platform::screenSurface().setPixel(479, 639, 0xFFFFFF);
        EXPECT_EQ(tall.pixel(479, 639), 0xFFFFFFu);
    }
    platform::setDeviceProfile(platform::DeviceProfile{});
    platform::HeadlessSession session;
    EXPECT_EQ(platform::screenSurface().width(), 240);
    EXPECT_EQ(platform::screenSurface().height(), 320);
    // On the default 240 by 320 screen, (479, 639) is outside, and reading there gives 0.
    EXPECT_EQ(session.pixel(479, 639), 0u) << "off the screen";
}

} // namespace
