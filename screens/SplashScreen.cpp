/*
 * Runs the splash screen. A tap or the New Game command asks for the main menu, and the popup
 * leaves only New Game enabled. Painting happens only on a full redraw: it draws the cached splash
 * picture over the black background set when the screen is first shown.
 */
#include "screens/SplashScreen.h"

#include "frame/ScreenLayout.h"

#include <initializer_list>

namespace {

constexpr COLORREF kBlack = 0x000000;

} // namespace

SplashScreen::~SplashScreen() {
    // The picture may still be selected in the scratch context, and a selected bitmap cannot be freed.
    releaseScratchPicture();
}

LRESULT SplashScreen::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Here a new game begins at the main menu, never straight in the maze.
    if (static_cast<uint16_t>(wParam & 0xFFFF) == kCommandNewGame) {
        requestScreen(ScreenKind::MainMenu, 0, 0);
        return 1;
    }
    return AppScreen::onCommand(window, message, wParam, lParam);
}

LRESULT SplashScreen::onLButtonDown(HWND, UINT, WPARAM, LPARAM) {
    requestScreen(ScreenKind::MainMenu, 0, 0);
    return 0;
}

LRESULT SplashScreen::onInitMenuPopup(HWND, UINT, WPARAM wParam, LPARAM) {
    auto menu = reinterpret_cast<HMENU>(wParam);
    EnableMenuItem(menu, kCommandNewGame, MF_BYCOMMAND | MF_ENABLED);
    for (UINT greyed : {kCommandPause, kCommandSwitchToMenu, kCommandAbout, kCommandChampions})
        EnableMenuItem(menu, greyed, MF_BYCOMMAND | MF_GRAYED);
    return 0;
}

void SplashScreen::paint(HDC dc, uint16_t flags, RedrawParam parameter) {
    // Partial redraw requests draw nothing, since the picture only changes on a full redraw.
    if (flags != kPaintAll)
        return;
    Screen::paint(dc, flags, parameter);
    Bitmap* picture = pictures_.get(kSplashPictureId, BitmapCache::Load, instance());
    if (!picture || !picture->handle())
        return;
    SelectObject(scratchDC(), picture->handle());
    int width = 0;
    int height = 0;
    // The picture's own size, not a layout size, sets the copied rectangle, so only its top-left
    // corner comes from the layout.
    picture->size(&width, &height);
    drawBitmap(dc, scratchDC(), layout()->splashX, layout()->splashY, width, height);
}

void SplashScreen::onInitialUpdate() {
    setBackground(SolidColour, kBlack);
    // Requests the first full paint, which is the only kind this screen draws.
    redraw(kPaintAll, 0);
}
