#pragma once
// Every position, size, colour and window-style choice that depends on the device's screen.
// Filled once by init for the detected screen type, then only read, straight from the fields.

#include "frame/DeviceScreenType.h"
#include "platform/types.h"

// One column of the champions table, relative to the table area's top-left corner.
struct TableColumnPlace {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t rowHeight;
};

class ScreenLayout {
public:
    static constexpr int kChampionsColumnCount = 3; // name, level, score

    virtual ~ScreenLayout() = default;

    virtual void fillPortrait();
    // The same values as fillPortrait.
    virtual void fillPortraitCe3();
    // The portrait values with the game panels in one column right of the maze, and the banners flush
    // with the right edge; both follow the screen width.
    virtual void fillLandscape();
    // The portrait values in a taller captioned window, with the panels moved.
    virtual void fillTall();
    // Classifies the screen and fills every field for it.
    virtual void init();

    void selectByDevice();

    // Left edge of the landscape game panels for a screen width; 245 (where the maze ends) at 480.
    static int32_t landscapeHudColumnX(int32_t screenWidth);

    DeviceScreenType screenType = DeviceScreenType::Portrait;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    uint8_t hideTaskbarOnFocus = 0;
    uint8_t hasCaption = 0;
    uint8_t commandBarInFrame = 0;
    int32_t commandBarHostX = 0;
    int32_t commandBarHostY = 0;
    int32_t tickerX = 0;
    int32_t tickerY = 0;
    int32_t tickerWidth = 0;
    int32_t tickerHeight = 0;
    COLORREF tickerTextColor = 0;
    COLORREF tickerBackColor = 0;
    int32_t livesX = 0;
    int32_t livesY = 0;
    int32_t livesPitch = 0;
    int32_t scoreX = 0;
    int32_t scoreY = 0;
    RECT livesRect = {};
    int32_t spriteOverhang = 0;
    int32_t mazeX = 0;
    int32_t mazeY = 0;
    int32_t bannerX = 0;
    int32_t bannerY = 0;
    int32_t bannerWidth = 0;
    int32_t bannerHeight = 0;
    int32_t menuButtonX = 0;
    int32_t menuButtonY = 0;
    int32_t menuButtonPitch = 0;
    int32_t levelIconsRight = 0;
    int32_t levelIconsY = 0;
    int32_t levelIconWidth = 0;
    int32_t levelIconHeight = 0;
    int32_t splashX = 0;
    int32_t splashY = 0;
    uint8_t championsBannerShown = 0;
    int32_t championsBannerX = 0;
    int32_t championsBannerY = 0;
    int32_t championsOkX = 0;
    int32_t championsOkY = 0;
    int32_t championsClearX = 0;
    int32_t championsClearY = 0;
    int32_t championsTitleX = 0;
    int32_t championsTitleY = 0;
    int32_t championsTitleWidth = 0;
    int32_t championsTitleHeight = 0;
    int32_t championsButtonWidth = 0;
    int32_t championsButtonHeight = 0;
    RECT championsTableRect = {};
    TableColumnPlace championsColumns[kChampionsColumnCount] = {};
    int32_t championsRowsOffsetY = 0;
    int32_t aboutTitleX = 0;
    int32_t aboutTitleY = 0;
    int32_t aboutTitleWidth = 0;
    int32_t aboutTitleHeight = 0;
    int32_t aboutOkX = 0;
    int32_t aboutOkY = 0;
    int32_t aboutOkWidth = 0;
    int32_t aboutOkHeight = 0;
    int32_t aboutLineHeight = 0;
    uint8_t aboutBannerShown = 0;
    int32_t aboutBannerX = 0;
    int32_t aboutBannerY = 0;
    int32_t aboutTextX = 0;
    int32_t aboutTextY = 0;
    int32_t aboutTextWidth = 0;
    COLORREF backgroundColor = 0;
    COLORREF textColor = 0;
    COLORREF textBackColor = 0;
    int32_t topPanelX = 0;
    int32_t topPanelY = 0;
    int32_t bottomPanelX = 0;
    int32_t bottomPanelY = 0;
    int32_t bestScoreX = 0;
    int32_t bestScoreY = 0;
    int32_t levelNumberX = 0;
    int32_t levelNumberY = 0;
};
