#pragma once
// The screen between games: the title banner, a column of five picture buttons and the text ticker.
// It turns "Start new game" into a request for the game, whether the command is given here or comes
// back down the stack, and it is where "Switch to Menu" stops. While covered, its buttons are hidden
// and its ticker is gone; uncovered, both come back and the ticker starts again at its first page.

#include "frame/AppScreen.h"
#include "frame/FrameWindow.h"
#include "screens/ScreenCommands.h"
#include "toolkit/BitmapButton.h"
#include "toolkit/BitmapCache.h"

class ColorBitmapFont;
class HintBox;
class Settings;

class MainMenuScreen : public AppScreen {
public:
    static constexpr int kButtonCount = 5;
    // Pictures of one button: normal, pressed, disabled, disabled-pressed.
    static constexpr int kPicturesPerButton = 4;
    static constexpr uint16_t kBannerId = 1051;

    struct MenuButton {
        uint16_t command;
        uint16_t normalPicture;
        uint16_t pressedPicture;
    };
    // Top to bottom: start, records, options, about, exit.
    static constexpr MenuButton kButtons[kButtonCount] = {
        {kCommandNewGame, 1000, 1010}, {kCommandChampions, 1002, 1012},         {kCommandOptions, 1001, 1011},
        {kCommandAbout, 1003, 1013},   {FrameWindow::kCommandExit, 1004, 1014},
    };

    // The ticker: a first page that starts the run, then the pages added behind it.
    static constexpr UINT kTickerFirstStringId = 1880;
    static constexpr UINT kTickerLastStringId = 1887;
    static constexpr uint16_t kTickerPageDelayMs = 1000;
    static constexpr LPCWSTR kTickerFace = u"Tahoma";
    static constexpr int32_t kTickerFontHeight = 12;
    static constexpr int32_t kTickerFontWeight = 700;

    MainMenuScreen() = default;
    // The ticker first, then the button objects, their pictures and the banner; the Screen part
    // destroys the button windows last.
    ~MainMenuScreen() override;

    // Keeps the settings, makes the screen with its buttons, and starts the ticker.
    void create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout,
                Settings* settings);

    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override;
    void onInitialUpdate() override;
    void onSuspend(ScreenKind coveringKind) override;
    void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                       uint32_t secondValue) override;

    // Makes the ticker's font and the ticker when they are missing and fills the ticker from its first
    // page. Without a ticker window the menu simply has no ticker.
    virtual void startTicker();
    // Destroys the ticker's window, then the ticker, then its font.
    virtual void stopTicker();

    // Loads the button's pictures (an id of 0 loads nothing) and makes button index of the column.
    void addMenuButton(uint16_t command, uint16_t normalId, uint16_t pressedId, uint16_t disabledId,
                       uint16_t disabledPressedId, int index);

    Settings* settings() const { return settings_; }
    HintBox* ticker() const { return ticker_; }
    const BitmapButton& button(int index) const { return buttons_[index]; }

private:
    void showButtons(int showCommand);

    Settings* settings_ = nullptr;          // not owned; nothing on the menu reads it
    HintBox* ticker_ = nullptr;             // owned, while the ticker runs
    ColorBitmapFont* tickerFont_ = nullptr; // owned, while the ticker runs
    BitmapCache banner_;
    Bitmap buttonPictures_[kButtonCount][kPicturesPerButton];
    BitmapButton buttons_[kButtonCount];
};
