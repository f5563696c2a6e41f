/*
 * Shows a still page that is either the about text or the completion text, chosen by the first
 * value that onStart receives. onInitialUpdate builds the font and the OK button but draws no
 * page. onStart stores the choice and asks for a full redraw. paint then draws the background, the
 * matching title picture, an optional banner and ten text rows taken from consecutive resource
 * strings. OK ends the screen, and while the page is up the menu grays the commands that start
 * play or other screens.
 */
#include "screens/AboutScreen.h"

#include "data/ResString.h"
#include "frame/ScreenLayout.h"
#include "screens/ScreenPicture.h"

#include <initializer_list>

AboutScreen::~AboutScreen() {
    // A picture still selected in the scratch context could not be deleted with the cache.
    releaseScratchPicture();
}

void AboutScreen::create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout,
                         Settings* settings) {
    settings_ = settings;
    Screen::create(instance, window, model, layout);
}

void AboutScreen::onInitialUpdate() {
    const ScreenLayout* l = layout();
    setBackground(SolidColour, 0);
    font_.build(kFontFace, l->aboutLineHeight, l->textColor, l->textBackColor, kFontWeight, 0, 0, 0);
    // Both pictures come from the screen's cache. Each is passed twice, so the button's second
    // pair of states looks like its first.
    const Bitmap* pressed = pictures_.get(kOkPressedPicture, BitmapCache::Load, instance());
    const Bitmap* normal = pictures_.get(kOkPicture, BitmapCache::Load, instance());
    okButton_.create(window(), kCommandOk, l->aboutOkX, l->aboutOkY, l->aboutOkWidth, l->aboutOkHeight,
                     normal, pressed, normal, pressed, 0, 0);
    addChild(kCommandOk, okButton_.handle());
    // Makes the new button paint itself without waiting for the page.
    InvalidateRect(okButton_.handle(), nullptr, TRUE);
    // The page itself waits for onStart, which knows which page to draw.
}

void AboutScreen::onStart(ScreenKind, uint16_t firstValue, uint32_t) {
    // Any nonzero value picks the completion page. For example, 0 gives the about title and
    // strings 3000 to 3009, and 1 gives the completion title and strings 3020 to 3029.
    completed_ = firstValue;
    redraw(kPaintAll, 0);
}

void AboutScreen::paint(HDC dc, uint16_t flags, RedrawParam parameter) {
    if (flags != kPaintAll)
        return;
    Screen::paint(dc, flags, parameter);
    const ScreenLayout* l = layout();
    fillScreenBackground(*this, dc);

    const uint16_t title = completed_ ? kCompletionTitlePicture : kAboutTitlePicture;
    drawScreenPicture(*this, pictures_, dc, title, l->aboutTitleX, l->aboutTitleY, l->aboutTitleWidth,
                      l->aboutTitleHeight);
    if (l->aboutBannerShown)
        drawScreenPicture(*this, pictures_, dc, kBannerPicture, l->aboutBannerX, l->aboutBannerY,
                          l->bannerWidth, l->bannerHeight);

    const UINT firstString = completed_ ? kCompletionFirstStringId : kAboutFirstStringId;
    WCHAR text[kResStringSize];
    // The font was built with aboutLineHeight as its height, so row r starts at aboutTextY + r *
    // aboutLineHeight and the rows sit edge to edge.
    for (int32_t row = 0; row < kTextRows; ++row) {
        loadResString(text, firstString + row);
        font_.drawTextAligned(text, dc, l->aboutTextX, l->aboutTextY + row * l->aboutLineHeight,
                              l->aboutTextWidth, 0, BitmapFont::AlignCentre);
    }
}

LRESULT AboutScreen::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The command id is the low word of wParam.
    if ((wParam & 0xFFFF) == kCommandOk) {
        endScreen(kResultOk, 0, 0);
        return 1;
    }
    return AppScreen::onCommand(window, message, wParam, lParam);
}

LRESULT AboutScreen::onInitMenuPopup(HWND, UINT, WPARAM wParam, LPARAM) {
    auto menu = reinterpret_cast<HMENU>(wParam);
    // About is grayed as well, so the page cannot be opened over itself from the menu.
    for (uint16_t command :
         {kCommandChampions, kCommandPause, kCommandSwitchToMenu, kCommandNewGame, kCommandAbout})
        EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
    return 0;
}
