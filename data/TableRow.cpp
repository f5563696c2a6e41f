/*
 * Keeps a row's cells as heap objects in a PtrList, which the row owns, one cell per column that
 * addCells adds. Every read and write goes through cell(), which answers the list's item at that
 * index. That item is null where an allocation failed.
 */
#include "data/TableRow.h"

#include "platform/text.h"

#include <new>

TableRow::~TableRow() {
    // Removing index 0 each time deletes the cells front to back until the list is empty; deleting
    // a null cell does nothing.
    while (cells_.count() > 0) {
        delete cell(0);
        cells_.removeAt(0);
    }
}

BOOL TableRow::addCells(const ColumnInfo* columns, int32_t count) {
    if (!columns)
        return TRUE;
    for (int32_t c = 0; c < count; ++c) {
        TableCell* added = new (std::nothrow) TableCell;
        if (added)
            added->kind = columns[c].kind;
        // A cell that could not be made stays in its place as a missing one.
        cells_.append(added);
    }
    return TRUE;
}

void TableRow::setCell(int32_t column, const TableCell& value) {
    if (TableCell* target = cell(column))
        *target = value;
}

void TableRow::intCell(int32_t column, int32_t* out) const {
    *out = -1;
    const TableCell* found = cell(column);
    if (found && found->kind == kCellInteger)
        *out = static_cast<int32_t>(found->payloadWord());
}

void TableRow::cellText(int32_t column, LPWSTR buffer, int length) const {
    if (const TableCell* found = cell(column)) {
        found->showAsText(buffer, length);
        return;
    }
    // A missing cell writes the empty text into buffer.
    lstrcpynW(buffer, u"", length);
}

const TableCell* TableRow::cellAt(int32_t column) const {
    return cell(column);
}

TableCell* TableRow::cell(int32_t column) const {
    return static_cast<TableCell*>(cells_.itemAt(column));
}
