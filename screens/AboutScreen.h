#pragma once
// A still page with a title picture, ten centred rows of text and an OK button: the about page, or
// the completion page once the game has been won. OK ends the screen; the screen below goes on.

#include "frame/AppScreen.h"
#include "screens/ScreenCommands.h"
#include "toolkit/BitmapButton.h"
#include "toolkit/BitmapCache.h"
#include "toolkit/ColorBitmapFont.h"

class Settings;

class AboutScreen : public AppScreen {
public:
    static constexpr uint16_t kAboutTitlePicture = 1070;
    static constexpr uint16_t kCompletionTitlePicture = 1074;
    static constexpr uint16_t kBannerPicture = 1051;
    static constexpr uint16_t kOkPicture = 1005;
    static constexpr uint16_t kOkPressedPicture = 1015;

    static constexpr UINT kAboutFirstStringId = 3000;
    static constexpr UINT kCompletionFirstStringId = 3020;
    static constexpr int32_t kTextRows = 10;

    static constexpr LPCWSTR kFontFace = u"Arial";
    static constexpr int32_t kFontWeight = 400;

    AboutScreen() = default;
    // The button's object, the pictures and the font; the Screen part then destroys the button window.
    ~AboutScreen() override;

    // Keeps the settings (nothing on the page reads them), then makes the screen.
    void create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout,
                Settings* settings);

    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Only the full redraw draws; any other request leaves the page as it is.
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override;
    void onInitialUpdate() override;
    // firstValue other than 0 shows the completion page; then the page is drawn whole.
    void onStart(ScreenKind previousKind, uint16_t firstValue, uint32_t secondValue) override;

    bool showsCompletion() const { return completed_ != 0; }
    const BitmapButton& okButton() const { return okButton_; }

private:
    Settings* settings_ = nullptr; // not owned
    ColorBitmapFont font_;
    BitmapCache pictures_;
    BitmapButton okButton_;
    uint16_t completed_ = 0;
};
