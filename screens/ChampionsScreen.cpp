/*
 * Shows the records table as a screen. onInitialUpdate builds the table font and two picture
 * buttons through createButton, then asks for a full redraw. paint draws the optional banner, the
 * title and the table. drawRecordsTable composes the table in an offscreen buffer from the table's
 * column names and first rows. OK ends the screen. Clear, after an optional confirmation, resets
 * the caller's table and redraws. The settings and the table both belong to the caller, and each
 * use checks them for null.
 */
#include "screens/ChampionsScreen.h"

#include "data/RecordsTable.h"
#include "data/Settings.h"
#include "screens/ScreenPicture.h"
#include "toolkit/OffscreenBuffer.h"
#include "toolkit/StringMessageBox.h"

#include <algorithm>

namespace {

// What one header or cell may hold as text.
constexpr int kCellTextUnits = 255;

// Takes the command id from the low 16 bits of wParam.
uint16_t lowWord(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}

} // namespace

ChampionsScreen::~ChampionsScreen() {
    // A picture still selected in the scratch context could not be deleted with the cache.
    releaseScratchPicture();
}

void ChampionsScreen::create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout,
                             Settings* settings, RecordsTable* table) {
    settings_ = settings;
    table_ = table;
    Screen::create(instance, window, model, layout);
}

void ChampionsScreen::onInitialUpdate() {
    const ScreenLayout* l = layout();
    setBackground(SolidColour, l->backgroundColor);
    tableFont_.build(kFontFace, kFontHeight, l->textColor, l->textBackColor, kFontWeight, 0, 0, 0);
    createButton(okButton_, kCommandOk, l->championsOkX, l->championsOkY, kOkPicture, kOkPressedPicture);
    createButton(clearButton_, kCommandClear, l->championsClearX, l->championsClearY, kClearPicture,
                 kClearPressedPicture);
    // Unlike the about page, this screen draws at once, since it needs no start value.
    redraw(kPaintAll, 0);
}

void ChampionsScreen::createButton(BitmapButton& button, uint16_t command, int32_t x, int32_t y,
                                   uint16_t normalPicture, uint16_t pressedPicture) {
    const ScreenLayout* l = layout();
    const Bitmap* normal = pictures_.get(normalPicture, BitmapCache::Load, instance());
    const Bitmap* pressed = pictures_.get(pressedPicture, BitmapCache::Load, instance());
    // Both buttons share one size from the layout. The normal and pressed pictures are each passed
    // twice, for the button's second pair of states.
    button.create(window(), command, x, y, l->championsButtonWidth, l->championsButtonHeight, normal, pressed,
                  normal, pressed, 0, 0);
    addChild(command, button.handle());
    InvalidateRect(button.handle(), nullptr, TRUE);
}

void ChampionsScreen::paint(HDC dc, uint16_t flags, RedrawParam parameter) {
    // Any nonzero flags value redraws everything; there is no partial update.
    if (flags == 0)
        return;
    Screen::paint(dc, flags, parameter);
    const ScreenLayout* l = layout();
    if (l->championsBannerShown)
        drawScreenPicture(*this, pictures_, dc, kBannerPicture, l->championsBannerX, l->championsBannerY,
                          l->bannerWidth, l->bannerHeight);
    drawScreenPicture(*this, pictures_, dc, kTitlePicture, l->championsTitleX, l->championsTitleY,
                      l->championsTitleWidth, l->championsTitleHeight);
    drawRecordsTable(dc, l->championsTableRect, table_, &tableFont_);
}

void ChampionsScreen::drawRecordsTable(HDC dc, const RECT& rect, const DataTable* table, BitmapFont* font) {
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    OffscreenBuffer buffer(dc, width, height);
    HDC target = buffer.handle();
    // The glyph cells are opaque; between them the screen's background shows.
    BitBlt(target, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    if (table && font) {
        const ScreenLayout* l = layout();
        // The layout places three columns: a table with more never reads past them.
        const int32_t columns = std::min(table->columnCount(), ScreenLayout::kChampionsColumnCount);
        WCHAR text[kCellTextUnits];
        for (int32_t c = 0; c < columns; ++c) {
            const TableColumnPlace& place = l->championsColumns[c];
            const int32_t alignment = kColumnAlignments[c];
            // Cleared first, so a column name that writes nothing draws as empty rather than
            // repeating the previous text.
            text[0] = 0;
            table->columnName(c, text, kCellTextUnits);
            font->drawTextAligned(text, target, place.x, place.y, place.width, place.rowHeight, alignment);
            for (int32_t row = 0; row < kShownRows; ++row) {
                text[0] = 0;
                table->cellText(row, c, text, kCellTextUnits);
                // The header sits at place.y, and the rows start one row height below it plus the
                // offset. For example, with place.y 20, an offset of 4 and a row height of 16, row
                // 0 lands at 40 and row 7 at 152.
                const int32_t y = place.y + l->championsRowsOffsetY + place.rowHeight * (row + 1);
                font->drawTextAligned(text, target, place.x, y, place.width, place.rowHeight, alignment);
            }
        }
    }
    // One copy back to the screen avoids showing the table half drawn.
    BitBlt(dc, rect.left, rect.top, width, height, target, 0, 0, SRCCOPY);
}

LRESULT ChampionsScreen::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (lowWord(wParam)) {
    case kCommandOk:
        endScreen(kResultOk, 0, 0);
        return 1;
    case kCommandClear:
        // Without settings, or with confirmations off, the table is cleared without asking.
        if (settings_ && settings_->confirmations) {
            // Cancel or any other answer but OK leaves the table unchanged and still consumes the
            // command.
            if (stringMessageBox(window, kClearQuestionStringId, kClearCaptionStringId,
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return 1;
        }
        if (table_)
            table_->resetToDefaults();
        // Redraws even when there is no table, so the screen is always repainted after Clear.
        redraw(kPaintAll, 0);
        return 1;
    default:
        return AppScreen::onCommand(window, message, wParam, lParam);
    }
}

LRESULT ChampionsScreen::onInitMenuPopup(HWND, UINT, WPARAM wParam, LPARAM) {
    auto menu = reinterpret_cast<HMENU>(wParam);
    EnableMenuItem(menu, kCommandChampions, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, kCommandPause, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, kCommandSwitchToMenu, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, kCommandNewGame, MF_BYCOMMAND | MF_GRAYED);
    // Unlike the about page, this screen leaves About enabled.
    EnableMenuItem(menu, kCommandAbout, MF_BYCOMMAND | MF_ENABLED);
    return 0;
}
