#pragma once
// The champions table as a screen: the title banner and picture, the column headers and the eight
// best rows of the application's table, an "ok" button that ends the screen and a "clear" button
// that puts the table back to its defaults.

#include "frame/AppScreen.h"
#include "frame/ScreenLayout.h"
#include "screens/ScreenCommands.h"
#include "toolkit/BitmapButton.h"
#include "toolkit/BitmapCache.h"
#include "toolkit/ColorBitmapFont.h"

class DataTable;
class RecordsTable;
class Settings;

class ChampionsScreen : public AppScreen {
public:
    static constexpr uint16_t kCommandClear = 1300;

    static constexpr uint16_t kOkPicture = 1005;
    static constexpr uint16_t kOkPressedPicture = 1015;
    static constexpr uint16_t kClearPicture = 1006;
    static constexpr uint16_t kClearPressedPicture = 1016;
    static constexpr uint16_t kBannerPicture = 1051;
    static constexpr uint16_t kTitlePicture = 1060;

    static constexpr UINT kClearQuestionStringId = 1910;
    static constexpr UINT kClearCaptionStringId = 61815;

    static constexpr LPCWSTR kFontFace = u"Arial";
    static constexpr int32_t kFontHeight = 14;
    static constexpr int32_t kFontWeight = 400;
    // The table area holds a header line and this many rows; the rows below stay in the table unseen.
    static constexpr int32_t kShownRows = 8;
    // Name left, level centred, score right.
    static constexpr int32_t kColumnAlignments[ScreenLayout::kChampionsColumnCount] = {
        BitmapFont::AlignLeft, BitmapFont::AlignCentre, BitmapFont::AlignRight};

    ChampionsScreen() = default;
    // The buttons' objects, the font and the pictures; the Screen part then destroys the button windows.
    ~ChampionsScreen() override;

    // Keeps the settings and the table (both the caller's), then makes the screen.
    void create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout, Settings* settings,
                RecordsTable* table);

    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Any redraw but 0 draws the whole screen; the pictures invalidate their own rectangles.
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override;
    void onInitialUpdate() override;

    // Draws the headers and the rows shown into rect of dc, over what rect shows already, composed off
    // screen and copied back in one transfer. Invalidates nothing.
    void drawRecordsTable(HDC dc, const RECT& rect, const DataTable* table, BitmapFont* font);

    const BitmapButton& okButton() const { return okButton_; }
    const BitmapButton& clearButton() const { return clearButton_; }

private:
    void createButton(BitmapButton& button, uint16_t command, int32_t x, int32_t y, uint16_t normalPicture,
                      uint16_t pressedPicture);

    Settings* settings_ = nullptr;  // not owned: read for the confirmation switch
    RecordsTable* table_ = nullptr; // not owned: the application's
    BitmapCache pictures_;
    ColorBitmapFont tableFont_;
    BitmapButton okButton_;
    BitmapButton clearButton_;
};
