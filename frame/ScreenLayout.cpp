/*
 * Fills the layout fields for one of four screen types. init detects the type once and hands it to
 * one fill method. Every variant other than portrait first runs fillPortrait and then overwrites
 * only the fields that differ, so any field a variant leaves alone keeps its portrait value. Only
 * the landscape variant reads the screen width. It uses that width to place the game panels in a
 * column that moves with it, and to set the banners against the right edge.
 */
#include "frame/ScreenLayout.h"

#include "platform/system.h"

namespace {

constexpr COLORREF kDarkBlue = 0x800000;
constexpr COLORREF kWhite = 0xFFFFFF;

// The banners are this wide; in landscape they stand flush with the window's right edge.
constexpr int32_t kBannerWidth = 240;
// The landscape game panels start where the maze ends on a 480-pixel-wide screen.
constexpr int32_t kWideScreenWidth = 480;
// The panel column's left edge on a 480-wide screen; other widths shift it by half their
// difference from 480.
constexpr int32_t kWideScreenHudColumnX = 245;

// The tall window is 6 pixels wider and 25 taller than portrait's 240 by 295.
constexpr int32_t kTallWindowWidth = 246;
constexpr int32_t kTallWindowHeight = 320;

} // namespace

int32_t ScreenLayout::landscapeHudColumnX(int32_t screenWidth) {
    // Integer division truncates toward zero: width 640 gives 245 + 80 = 325, width 320 gives 245
    // - 80 = 165, and 481 still gives 245.
    return kWideScreenHudColumnX + (screenWidth - kWideScreenWidth) / 2;
}

void ScreenLayout::init() {
    selectByDevice();
}

void ScreenLayout::selectByDevice() {
    // The detected type is kept in screenType next to the values chosen for it.
    screenType = detectScreenType();
    switch (screenType) {
    case DeviceScreenType::Landscape:
        fillLandscape();
        break;
    case DeviceScreenType::Tall:
        fillTall();
        break;
    case DeviceScreenType::PortraitCe3:
        fillPortraitCe3();
        break;
    case DeviceScreenType::Portrait:
    // Portrait and any unrecognised type both get the portrait values.
    default:
        fillPortrait();
        break;
    }
}

// Sets every field except screenType, so the variants that start from it leave nothing at its zero
// default.
void ScreenLayout::fillPortrait() {
    windowWidth = 240;
    windowHeight = 295;
    hideTaskbarOnFocus = 0;
    hasCaption = 0;
    commandBarInFrame = 1;
    commandBarHostX = 0;
    commandBarHostY = 0;
    tickerX = 35;
    tickerY = 270;
    tickerWidth = 170;
    tickerHeight = 12;
    tickerTextColor = kWhite;
    tickerBackColor = kDarkBlue;
    livesX = 3;
    livesY = 276;
    livesPitch = 16;
    scoreX = 158;
    scoreY = 32;
    // Left, top, right, bottom: 80 wide and 19 tall, starting one pixel above livesY.
    livesRect = {3, 275, 83, 294};
    spriteOverhang = 2;
    mazeX = 0;
    mazeY = 47;
    bannerX = 0;
    bannerY = 25;
    bannerWidth = kBannerWidth;
    bannerHeight = 60;
    menuButtonX = 30;
    menuButtonY = 105;
    menuButtonPitch = 30;
    levelIconsRight = 237;
    levelIconsY = 276;
    levelIconWidth = 16;
    levelIconHeight = 16;
    splashX = 0;
    splashY = 27;
    championsBannerShown = 1;
    championsBannerX = 0;
    championsBannerY = 25;
    championsOkX = 25;
    championsOkY = 255;
    championsClearX = 105;
    championsClearY = 255;
    championsTitleX = 40;
    championsTitleY = 90;
    championsTitleWidth = 160;
    championsTitleHeight = 20;
    championsButtonWidth = 90;
    championsButtonHeight = 25;
    // The three columns sit side by side at 0, 80 and 110, ending at 170 inside this
    // 171-pixel-wide area.
    championsTableRect = {35, 110, 206, 260};
    championsColumns[0] = {0, 0, 80, 16};
    championsColumns[1] = {80, 0, 30, 16};
    championsColumns[2] = {110, 0, 60, 16};
    championsRowsOffsetY = 0;
    aboutTitleX = 40;
    aboutTitleY = 90;
    aboutTitleWidth = 160;
    aboutTitleHeight = 20;
    aboutOkX = 75;
    aboutOkY = 260;
    aboutOkWidth = 90;
    aboutOkHeight = 25;
    aboutLineHeight = 15;
    aboutBannerShown = 1;
    aboutBannerX = 0;
    aboutBannerY = 25;
    aboutTextX = 30;
    aboutTextY = 110;
    aboutTextWidth = 180;
    backgroundColor = kDarkBlue;
    textColor = kWhite;
    textBackColor = kDarkBlue;
    topPanelX = 0;
    topPanelY = 27;
    bottomPanelX = 0;
    bottomPanelY = 275;
    bestScoreX = 5;
    bestScoreY = 32;
    levelNumberX = 106;
    levelNumberY = 279;
}

void ScreenLayout::fillPortraitCe3() {
    fillPortrait();
    topPanelX = 0;
    topPanelY = 27;
    bottomPanelX = 0;
    bottomPanelY = 275;
}

void ScreenLayout::fillLandscape() {
    fillPortrait();
    // The width is read live: a 640-wide screen gives hud 325 and banners at x 400.
    const int32_t width = GetSystemMetrics(SM_CXSCREEN);
    const int32_t hud = landscapeHudColumnX(width);
    const int32_t bannerRightX = width - kBannerWidth;

    windowWidth = width;
    windowHeight = 215;
    commandBarInFrame = 0;
    commandBarHostX = 250;
    tickerX = 45;
    tickerY = 10;
    // Most panel x values are the portrait ones offset by hud (scoreX 158 becomes hud + 158). The
    // lives area instead starts at hud + 5 and widens to 100 pixels.
    livesX = hud + 5;
    livesY = 140;
    scoreX = hud + 158;
    scoreY = 75;
    livesRect = {hud + 5, 139, hud + 105, 158};
    mazeX = 5;
    mazeY = -6;
    // All three banners share bannerRightX, so each ends exactly at the window's right edge.
    bannerX = bannerRightX;
    bannerY = 150;
    menuButtonX = 40;
    menuButtonY = 45;
    levelIconsRight = hud + 237;
    levelIconsY = 140;
    splashX = 0;
    splashY = 0;
    championsBannerX = bannerRightX;
    championsBannerY = 150;
    championsOkX = 37;
    championsOkY = 183;
    championsClearX = 115;
    championsClearY = 183;
    championsTitleX = 39;
    championsTitleY = 14;
    championsTitleWidth = 240;
    championsTitleHeight = 30;
    championsTableRect = {35, 38, 206, 198};
    championsRowsOffsetY = 4;
    aboutTitleX = 39;
    aboutTitleY = 14;
    aboutTitleWidth = 220;
    aboutTitleHeight = 40;
    aboutOkX = 70;
    aboutOkY = 190;
    aboutBannerX = bannerRightX;
    aboutBannerY = 150;
    aboutTextX = 40;
    aboutTextY = 40;
    aboutTextWidth = 160;
    // Both panels share the hud column, with the bottom one 70 pixels below the top one.
    topPanelX = hud;
    topPanelY = 70;
    bottomPanelX = hud;
    bottomPanelY = 140;
    bestScoreX = hud + 6;
    bestScoreY = 75;
    levelNumberX = hud + 106;
    levelNumberY = 144;
}

void ScreenLayout::fillTall() {
    fillPortrait();
    // Only the window size, the caption and the two panel y values differ from portrait.
    windowWidth = kTallWindowWidth;
    windowHeight = kTallWindowHeight;
    hasCaption = 1;
    topPanelY = 0;
    bottomPanelY = 256;
}
