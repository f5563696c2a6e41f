#pragma once
// The game's champions table: ten rows of name, level reached and score, best first. A finished game's
// result is ranked into it, and the player is asked a name when the result earns a row. Changed in
// memory only; the application loads it at start and saves it at the end.

#include "data/DataTable.h"

class Settings;

class RecordsTable : public DataTable {
public:
    static constexpr LPCWSTR kNameColumn = u"User Name";
    static constexpr LPCWSTR kLevelColumn = u"Level";
    static constexpr LPCWSTR kScoreColumn = u"Score";

    static constexpr LPCWSTR kDefaultName = u"User";
    static constexpr int32_t kDefaultLevel = 1;
    static constexpr int32_t kDefaultScoreStep = 50; // row r holds 500 - 50 r
    // Room for a stored name: 31 characters and the terminator.
    static constexpr int kNameUnits = 32;
    // The prompt's buffer size: at most 9 characters can be typed.
    static constexpr int kPromptUnits = 10;
    static constexpr UINT kPromptMessageId = 1900;
    static constexpr LPCWSTR kPromptCaption = u"Enter your name";

    // parent owns the name prompt, whose template comes from instance. The table starts with the
    // defaults; the stored rows are read by loadFromRegistry.
    RecordsTable(HINSTANCE instance, HWND parent, Settings* settings);

    void resetToDefaults();
    // The score of row 0; -1 when that cell is not an Integer.
    int32_t bestScore() const;
    // Makes row the current row and writes its three cells; a row outside the ten writes nothing.
    void setRow(LPCWSTR name, int32_t score, int32_t level, int32_t row);
    // Ranks a result in: score descending, then level ascending, and a newer result before an older
    // equal one. The rows below move down and the last falls off. With a null name the player is asked
    // for one; a result that earns no row changes nothing and asks nothing.
    void addResult(LPCWSTR name, int32_t score, int32_t level);

private:
    // Rows not read as an Integer count as -1.
    int32_t intAt(int32_t row, int32_t column) const;
    // Where a result belongs, or kRowCount when it earns no row.
    int32_t rankOf(int32_t score, int32_t level, int32_t scoreColumn, int32_t levelColumn) const;
    void askName(WCHAR (&name)[kNameUnits]) const;

    HWND parent_;
    HINSTANCE instance_;
    Settings* settings_; // kept for the owner; no operation reads it
};
