/*
 * Sets up DataTable with name, level and score columns and fills it with defaults from 500 at row
 * 0 down to 50 at row 9. rankOf places a new result; the rows from there down shift one place, and
 * setRow writes the freed row. intAt answers -1 whenever intCell leaves the value unset.
 */
#include "data/RecordsTable.h"

#include "data/ResString.h"
#include "dialogs/NameDialog.h"
#include "platform/text.h"

#include <iterator>

RecordsTable::RecordsTable(HINSTANCE instance, HWND parent, Settings* settings)
    : parent_(parent), instance_(instance), settings_(settings) {
    const ColumnInfo columns[] = {
        {kCellText, u"User Name"},
        {kCellInteger, u"Level"},
        {kCellInteger, u"Score"},
    };
    setColumns(columns, static_cast<int32_t>(std::size(columns)));
    resetToDefaults();
}

void RecordsTable::resetToDefaults() {
    // Bottom row first, so the current row ends on row 0.
    for (int32_t k = 0; k < kRowCount; ++k)
        setRow(kDefaultName, kDefaultScoreStep * (k + 1), kDefaultLevel, kRowCount - 1 - k);
}

int32_t RecordsTable::bestScore() const {
    return intAt(0, columnIndex(kScoreColumn));
}

void RecordsTable::setRow(LPCWSTR name, int32_t score, int32_t level, int32_t row) {
    selectRow(row);
    setCell(kNameColumn, TableCell::makeText(name));
    setCell(kScoreColumn, TableCell::makeInteger(score));
    setCell(kLevelColumn, TableCell::makeInteger(level));
}

void RecordsTable::addResult(LPCWSTR name, int32_t score, int32_t level) {
    const int32_t levelColumn = columnIndex(kLevelColumn);
    const int32_t scoreColumn = columnIndex(kScoreColumn);
    const int32_t nameColumn = columnIndex(kNameColumn);

    const int32_t pos = rankOf(score, level, scoreColumn, levelColumn);
    if (pos >= kRowCount)
        return;

    // Runs from row 8 up to pos, copying each row one place down; with pos 9 nothing moves and row
    // 9 is simply overwritten.
    for (int32_t r = kRowCount - 2; r >= pos; --r) {
        WCHAR moved[kNameUnits] = {};
        cellText(r, nameColumn, moved, kNameUnits);
        setRow(moved, intAt(r, scoreColumn), intAt(r, levelColumn), r + 1);
    }

    WCHAR newName[kNameUnits] = {};
    if (name)
        lstrcpynW(newName, name, kNameUnits);
    else
        askName(newName);
    // Forces a terminator in the last unit, whatever the copy or the prompt left there.
    newName[kNameUnits - 1] = 0;
    // An empty name is stored too: the result keeps its row.
    setRow(newName, score, level, pos);
}

int32_t RecordsTable::intAt(int32_t row, int32_t column) const {
    int32_t value = -1;
    intCell(row, column, &value);
    return value;
}

int32_t RecordsTable::rankOf(int32_t score, int32_t level, int32_t scoreColumn, int32_t levelColumn) const {
    int32_t pos = 0;
    // Example: scores 500, 450, 450 at levels 1, 2, 3 and a new 450 at level 3. The first loop
    // stops at row 1. The second passes row 1 because level 2 is lower and stops at row 2, so the
    // newcomer goes ahead of the old level-3 result.
    while (pos < kRowCount && intAt(pos, scoreColumn) > score)
        ++pos;
    // Among equal scores the lower level stays ahead; an equal score and level falls behind the newcomer.
    while (pos < kRowCount && intAt(pos, scoreColumn) == score && intAt(pos, levelColumn) < level)
        ++pos;
    return pos;
}

void RecordsTable::askName(WCHAR (&name)[kNameUnits]) const {
    WCHAR message[kResStringSize];
    loadResString(message, kPromptMessageId);
    // Only OK fills the buffer; any other ending leaves it empty.
    askText(instance_, parent_, name, kPromptUnits, kPromptCaption, message, nullptr);
}
