// The per-device screen layout: which screen type a device gets and the values each type fills in.

#include "frame/ScreenLayout.h"

#include "DeviceProfile.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the size is set. Every other field keeps DeviceProfile's defaults, which for 240 by 320
// lead to PortraitCe3 in the height test.
platform::DeviceProfile profileOf(int width, int height) {
    platform::DeviceProfile profile;
    profile.width = width;
    profile.height = height;
    return profile;
}

// The profile is installed process-wide before init reads it. The fixture's TearDown resets it to
// the defaults so that later tests do not inherit it.
ScreenLayout layoutFor(const platform::DeviceProfile& profile) {
    platform::setDeviceProfile(profile);
    ScreenLayout layout;
    layout.init();
    return layout;
}

// Every field but the screen type, in order.
std::vector<int64_t> valuesOf(const ScreenLayout& l) {
    // Flattens every field but screenType into one vector, so two layouts can be compared in one
    // expectation. A new ScreenLayout field needs an entry here, or the whole-layout comparisons
    // below will not see it.
    return {
        l.windowWidth,
        l.windowHeight,
        l.hideTaskbarOnFocus,
        l.hasCaption,
        l.commandBarInFrame,
        l.commandBarHostX,
        l.commandBarHostY,
        l.tickerX,
        l.tickerY,
        l.tickerWidth,
        l.tickerHeight,
        l.tickerTextColor,
        l.tickerBackColor,
        l.livesX,
        l.livesY,
        l.livesPitch,
        l.scoreX,
        l.scoreY,
        l.livesRect.left,
        l.livesRect.top,
        l.livesRect.right,
        l.livesRect.bottom,
        l.spriteOverhang,
        l.mazeX,
        l.mazeY,
        l.bannerX,
        l.bannerY,
        l.bannerWidth,
        l.bannerHeight,
        l.menuButtonX,
        l.menuButtonY,
        l.menuButtonPitch,
        l.levelIconsRight,
        l.levelIconsY,
        l.levelIconWidth,
        l.levelIconHeight,
        l.splashX,
        l.splashY,
        l.championsBannerShown,
        l.championsBannerX,
        l.championsBannerY,
        l.championsOkX,
        l.championsOkY,
        l.championsClearX,
        l.championsClearY,
        l.championsTitleX,
        l.championsTitleY,
        l.championsTitleWidth,
        l.championsTitleHeight,
        l.championsButtonWidth,
        l.championsButtonHeight,
        l.championsTableRect.left,
        l.championsTableRect.top,
        l.championsTableRect.right,
        l.championsTableRect.bottom,
        l.championsColumns[0].x,
        l.championsColumns[0].y,
        l.championsColumns[0].width,
        l.championsColumns[0].rowHeight,
        l.championsColumns[1].x,
        l.championsColumns[1].y,
        l.championsColumns[1].width,
        l.championsColumns[1].rowHeight,
        l.championsColumns[2].x,
        l.championsColumns[2].y,
        l.championsColumns[2].width,
        l.championsColumns[2].rowHeight,
        l.championsRowsOffsetY,
        l.aboutTitleX,
        l.aboutTitleY,
        l.aboutTitleWidth,
        l.aboutTitleHeight,
        l.aboutOkX,
        l.aboutOkY,
        l.aboutOkWidth,
        l.aboutOkHeight,
        l.aboutLineHeight,
        l.aboutBannerShown,
        l.aboutBannerX,
        l.aboutBannerY,
        l.aboutTextX,
        l.aboutTextY,
        l.aboutTextWidth,
        l.backgroundColor,
        l.textColor,
        l.textBackColor,
        l.topPanelX,
        l.topPanelY,
        l.bottomPanelX,
        l.bottomPanelY,
        l.bestScoreX,
        l.bestScoreY,
        l.levelNumberX,
        l.levelNumberY,
    };
}

class Layout : public testing::Test {
protected:
    // Puts back a default profile after each test, because layoutFor and the height test change
    // the process-wide one.
    void TearDown() override { platform::setDeviceProfile(platform::DeviceProfile{}); }
};

TEST_F(Layout, TheScreenHeightChoosesTheType) {
    struct Case {
        int height;
        DeviceScreenType type;
    };
    // The width stays at 240, so only the height decides. Below 320 gives Landscape, 320 through
    // 400 gives PortraitCe3, and above 400 gives Tall; the pairs 319/320 and 400/401 pin both
    // edges.
    const Case cases[] = {
        {319, DeviceScreenType::Landscape},
        {320, DeviceScreenType::PortraitCe3},
        {400, DeviceScreenType::PortraitCe3},
        {401, DeviceScreenType::Tall},
    };
    for (const Case& c : cases) {
        platform::setDeviceProfile(profileOf(240, c.height));
        EXPECT_EQ(detectScreenType(), c.type) << c.height;
    }
}

TEST_F(Layout, OnlyANewerHandheldSystemGivesThePortraitCe3Type) {
    struct Case {
        const char* what;
        DWORD platformId;
        DWORD majorVersion;
        bool queryFails;
        DeviceScreenType type;
    };
    // Only a CE platform id with a major version of 3 or more, from a query that succeeds, gives
    // PortraitCe3. Version 2, platform id 2, or a failed query fall back to Portrait.
    const Case cases[] = {
        {"version 3", VER_PLATFORM_WIN32_CE, 3, false, DeviceScreenType::PortraitCe3},
        {"version 4", VER_PLATFORM_WIN32_CE, 4, false, DeviceScreenType::PortraitCe3},
        {"version 2", VER_PLATFORM_WIN32_CE, 2, false, DeviceScreenType::Portrait},
        {"another system", 2, 5, false, DeviceScreenType::Portrait},
        {"no version", VER_PLATFORM_WIN32_CE, 3, true, DeviceScreenType::Portrait},
    };
    for (const Case& c : cases) {
        platform::DeviceProfile profile = profileOf(240, 320);
        profile.platformId = c.platformId;
        profile.majorVersion = c.majorVersion;
        profile.versionQueryFails = c.queryFails;
        const ScreenLayout layout = layoutFor(profile);
        EXPECT_EQ(layout.screenType, c.type) << c.what;
        // Portrait and PortraitCe3 fill identical values, so only screenType tells them apart.
        EXPECT_EQ(valuesOf(layout), valuesOf(layoutFor(profileOf(240, 320)))) << c.what;
    }
}

TEST_F(Layout, APortraitScreenFillsThePortraitValues) {
    // The reference portrait layout. For example, livesRect.bottom at 294 is one less than
    // windowHeight at 295.
    const ScreenLayout layout = layoutFor(profileOf(240, 320));
    EXPECT_EQ(layout.windowWidth, 240);
    EXPECT_EQ(layout.windowHeight, 295);
    EXPECT_EQ(layout.hasCaption, 0);
    EXPECT_EQ(layout.commandBarInFrame, 1);
    EXPECT_EQ(layout.livesX, 3);
    EXPECT_EQ(layout.livesY, 276);
    EXPECT_EQ(layout.livesRect.left, 3);
    EXPECT_EQ(layout.livesRect.bottom, 294);
    EXPECT_EQ(layout.mazeX, 0);
    EXPECT_EQ(layout.mazeY, 47);
    EXPECT_EQ(layout.championsColumns[0].width, 80);
    EXPECT_EQ(layout.championsColumns[1].x, 80);
    EXPECT_EQ(layout.championsColumns[2].x, 110);
    EXPECT_EQ(layout.championsColumns[2].width, 60);
    EXPECT_EQ(layout.championsColumns[2].rowHeight, 16);
    EXPECT_EQ(layout.topPanelY, 27);
    EXPECT_EQ(layout.bottomPanelY, 275);
    EXPECT_EQ(layout.backgroundColor, 0x800000u);
    EXPECT_EQ(layout.textColor, 0xFFFFFFu);
    EXPECT_EQ(layout.levelNumberX, 106);
    EXPECT_EQ(layout.levelNumberY, 279);
}

TEST_F(Layout, ALandscapeScreenPutsThePanelsRightOfTheMaze) {
    // The panels leave the bottom of the maze for a column at x 165. The lives box is 100 wide,
    // running from 170 to 270.
    const ScreenLayout layout = layoutFor(profileOf(320, 240));
    EXPECT_EQ(layout.screenType, DeviceScreenType::Landscape);
    EXPECT_EQ(layout.windowWidth, 320);
    EXPECT_EQ(layout.windowHeight, 215);
    EXPECT_EQ(layout.commandBarInFrame, 0);
    EXPECT_EQ(layout.commandBarHostX, 250);
    EXPECT_EQ(layout.livesX, 170);
    EXPECT_EQ(layout.scoreX, 323);
    EXPECT_EQ(layout.scoreY, 75);
    EXPECT_EQ(layout.livesRect.left, 170);
    EXPECT_EQ(layout.livesRect.top, 139);
    EXPECT_EQ(layout.livesRect.right, 270);
    EXPECT_EQ(layout.livesRect.bottom, 158);
    EXPECT_EQ(layout.levelIconsRight, 402);
    EXPECT_EQ(layout.topPanelX, 165);
    EXPECT_EQ(layout.topPanelY, 70);
    EXPECT_EQ(layout.bottomPanelX, 165);
    EXPECT_EQ(layout.bottomPanelY, 140);
    EXPECT_EQ(layout.bestScoreX, 171);
    EXPECT_EQ(layout.levelNumberX, 271);
    EXPECT_EQ(layout.levelNumberY, 144);
    EXPECT_EQ(layout.bannerX, 80);
    EXPECT_EQ(layout.championsBannerX, 80);
    EXPECT_EQ(layout.aboutBannerX, 80);
    EXPECT_EQ(layout.mazeX, 5);
    EXPECT_EQ(layout.mazeY, -6);
    EXPECT_EQ(layout.splashY, 0);
    EXPECT_EQ(layout.championsRowsOffsetY, 4);
    EXPECT_EQ(layout.championsTableRect.top, 38);
    EXPECT_EQ(layout.championsTitleWidth, 240);
    EXPECT_EQ(layout.aboutTitleHeight, 40);
    EXPECT_EQ(layout.aboutOkY, 190);
    EXPECT_EQ(layout.aboutTextWidth, 160);
    // Unchanged from portrait.
    EXPECT_EQ(layout.tickerWidth, 170);
    EXPECT_EQ(layout.menuButtonPitch, 30);
    EXPECT_EQ(layout.championsColumns[2].x, 110);
}

TEST_F(Layout, TheLandscapePanelColumnAndBannersFollowTheWidth) {
    struct Case {
        int width;
        int hudColumnX;
        int bannerX;
    };
    // The panel column is half the width, rounded up, plus 5: 321 gives 161 + 5 = 166. livesX is 5
    // further right. bannerX is the width minus 240, so at 200 it goes to -40, which shows no
    // clamping.
    const Case cases[] = {{320, 165, 80}, {321, 166, 81}, {240, 125, 0}, {480, 245, 240}, {200, 105, -40}};
    for (const Case& c : cases) {
        const ScreenLayout layout = layoutFor(profileOf(c.width, 240));
        EXPECT_EQ(layout.windowWidth, c.width);
        EXPECT_EQ(layout.topPanelX, c.hudColumnX) << c.width;
        EXPECT_EQ(layout.livesX, c.hudColumnX + 5) << c.width;
        EXPECT_EQ(layout.bannerX, c.bannerX) << c.width;
    }
}

TEST_F(Layout, ATallScreenGetsACaptionedWindowAndMovedPanelsOnly) {
    // A 480 by 640 screen gets a 246 by 320 window with a caption, and the panels move to (0, 0)
    // and (0, 256).
    const ScreenLayout tall = layoutFor(profileOf(480, 640));
    EXPECT_EQ(tall.screenType, DeviceScreenType::Tall);
    EXPECT_EQ(tall.windowWidth, 246);
    EXPECT_EQ(tall.windowHeight, 320);
    EXPECT_EQ(tall.hasCaption, 1);
    EXPECT_EQ(tall.topPanelX, 0);
    EXPECT_EQ(tall.topPanelY, 0);
    EXPECT_EQ(tall.bottomPanelX, 0);
    EXPECT_EQ(tall.bottomPanelY, 256);

    // The portrait layout is given the tall layout's five differing fields and then compared
    // whole. This proves no other field differs, and since topPanelX and bottomPanelX are not
    // overridden, it also pins both at 0 in portrait.
    ScreenLayout portrait = layoutFor(profileOf(240, 320));
    portrait.windowWidth = 246;
    portrait.windowHeight = 320;
    portrait.hasCaption = 1;
    portrait.topPanelY = 0;
    portrait.bottomPanelY = 256;
    EXPECT_EQ(valuesOf(tall), valuesOf(portrait));
}

} // namespace
