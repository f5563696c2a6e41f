/*
 * Builds and runs the menu screen. create keeps the settings, lets the base make the screen, then
 * starts the ticker; onInitialUpdate adds the buttons listed in kButtons and paints.
 * kCommandNewGame, whether given as a command or returned as a closed child's result, becomes a
 * request for the game screen. Suspending hides the buttons and destroys the ticker and its font.
 * When a child closes, the buttons are shown again and the ticker is rebuilt, so ticker_ and
 * tickerFont_ exist only between startTicker and stopTicker.
 */
#include "screens/MainMenuScreen.h"

#include "data/ResString.h"
#include "frame/ScreenLayout.h"
#include "screens/ScreenPicture.h"
#include "toolkit/ColorBitmapFont.h"
#include "toolkit/HintBox.h"

namespace {

// Both a command's wParam and a closed child's result carry the command id in their low 16 bits;
// for example, 0x0001F28A gives 0xF28A.
uint16_t lowWord(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}

} // namespace

MainMenuScreen::~MainMenuScreen() {
    stopTicker();
    // The banner may still be selected in the scratch context; a selected bitmap cannot be deleted.
    releaseScratchPicture();
}

void MainMenuScreen::create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout,
                            Settings* settings) {
    settings_ = settings;
    Screen::create(instance, window, model, layout);
    startTicker();
}

void MainMenuScreen::onInitialUpdate() {
    setBackground(SolidColour, 0);
    // Button i fills slot i of buttons_ and buttonPictures_ and row i of the column; the disabled
    // ids are 0, so only the normal and pressed pictures load.
    for (int i = 0; i < kButtonCount; ++i)
        addMenuButton(kButtons[i].command, kButtons[i].normalPicture, kButtons[i].pressedPicture, 0, 0, i);
    redraw(kPaintAll, 0);
    for (BitmapButton& button : buttons_)
        InvalidateRect(button.handle(), nullptr, TRUE);
    redraw(kPaintAll, 0);
}

void MainMenuScreen::addMenuButton(uint16_t command, uint16_t normalId, uint16_t pressedId,
                                   uint16_t disabledId, uint16_t disabledPressedId, int index) {
    // buttons_ and buttonPictures_ hold exactly kButtonCount slots, so an index outside them makes
    // nothing.
    if (index < 0 || index >= kButtonCount)
        return;
    Bitmap* pictures = buttonPictures_[index];
    const uint16_t ids[kPicturesPerButton] = {normalId, pressedId, disabledId, disabledPressedId};
    for (int k = 0; k < kPicturesPerButton; ++k)
        if (ids[k])
            pictures[k].loadResource(ids[k], instance());
    int width = 0;
    int height = 0;
    pictures[0].size(&width, &height);
    const ScreenLayout* l = layout();
    BitmapButton& button = buttons_[index];
    // Rows are menuButtonPitch apart: with menuButtonY 100 and a pitch of 40, index 2 sits at y
    // 180, sized like its normal picture.
    button.create(window(), command, l->menuButtonX, l->menuButtonY + index * l->menuButtonPitch, width,
                  height, &pictures[0], &pictures[1], &pictures[2], &pictures[3], 0, 0);
    addChild(command, button.handle());
}

void MainMenuScreen::paint(HDC dc, uint16_t flags, RedrawParam parameter) {
    if (flags == 0)
        return;
    Screen::paint(dc, flags, parameter);
    const ScreenLayout* l = layout();
    // After the base has painted, the background is filled over the whole client area, and the
    // banner is drawn on top of it.
    fillScreenBackground(*this, dc);
    drawScreenPicture(*this, banner_, dc, kBannerId, l->bannerX, l->bannerY, l->bannerWidth, l->bannerHeight);
}

LRESULT MainMenuScreen::onInitMenuPopup(HWND, UINT, WPARAM wParam, LPARAM) {
    auto menu = reinterpret_cast<HMENU>(wParam);
    // Pause and Switch to Menu have no use on the menu; the other three items are enabled each
    // time the popup opens, whatever an earlier screen left.
    EnableMenuItem(menu, kCommandPause, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, kCommandSwitchToMenu, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, kCommandChampions, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, kCommandAbout, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, kCommandNewGame, MF_BYCOMMAND | MF_ENABLED);
    return 0;
}

LRESULT MainMenuScreen::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (lowWord(wParam)) {
    case kCommandNewGame:
        if (model())
            requestScreen(ScreenKind::Game, 0, 0);
        return 1;
    case kCommandSwitchToMenu:
        // Already here.
        return 1;
    default:
        return AppScreen::onCommand(window, message, wParam, lParam);
    }
}

void MainMenuScreen::onSuspend(ScreenKind) {
    showButtons(SW_HIDE);
    // The ticker is destroyed rather than paused, so the next startTicker builds it again from its
    // first page.
    stopTicker();
}

void MainMenuScreen::onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                                   uint32_t secondValue) {
    const uint16_t travelling = lowWord(result);
    if (travelling == kCommandNewGame) {
        // The new game covers the menu in this same step: nothing is shown in between.
        requestScreen(ScreenKind::Game, 0, 0);
        return;
    }
    // "Switch to Menu" ends its travel here; every other result is the base's.
    if (travelling != kCommandSwitchToMenu)
        AppScreen::onChildClosed(closedKind, result, firstValue, secondValue);
    // Every result except New Game reaches these steps, including the ones the base has handled.
    redraw(kPaintAll, 0);
    showButtons(SW_SHOW);
    startTicker();
}

void MainMenuScreen::startTicker() {
    const ScreenLayout* l = layout();
    if (!tickerFont_) {
        tickerFont_ = new ColorBitmapFont;
        tickerFont_->build(kTickerFace, kTickerFontHeight, l->tickerTextColor, l->tickerBackColor,
                           kTickerFontWeight, 0, 0, 0);
    }
    if (!ticker_) {
        auto* box = new HintBox;
        // If the box's window cannot be made, the box is deleted at once and ticker_ stays null,
        // so the next start tries again.
        if (box->create(instance(), window(), l->tickerX, l->tickerY, l->tickerWidth, l->tickerHeight,
                        tickerFont_, l->tickerBackColor))
            ticker_ = box;
        else
            delete box;
    }
    if (!ticker_)
        return;
    // A string that is absent leaves its buffer empty: that page is blank.
    WCHAR text[kResStringSize];
    // The first page sets the delay, the left scroll and the endless repeat; strings
    // kTickerFirstStringId + 1 through kTickerLastStringId (seven here) are appended behind it.
    loadResString(text, kTickerFirstStringId);
    ticker_->setText(text, kTickerPageDelayMs, HintBoxMode::ScrollLeft, HintBox::kRepeatForever,
                     HintBoxAlign::Centre);
    for (UINT id = kTickerFirstStringId + 1; id <= kTickerLastStringId; ++id) {
        loadResString(text, id);
        ticker_->addPage(text, HintBoxAlign::Centre);
    }
}

void MainMenuScreen::stopTicker() {
    if (ticker_) {
        DestroyWindow(ticker_->handle());
        delete ticker_;
        ticker_ = nullptr;
    }
    // Only after the ticker, which draws with it.
    delete tickerFont_;
    tickerFont_ = nullptr;
}

void MainMenuScreen::showButtons(int showCommand) {
    for (BitmapButton& button : buttons_)
        ShowWindow(button.handle(), showCommand);
}
