/*
 * Keeps the ten rows in a PtrList that owns only its nodes, so the table creates and deletes every
 * TableRow itself. setColumns fixes the columns once and gives each row its cells. Cells are then
 * written through the row chosen by selectRow and read by row and column index. Saving and loading
 * walk every row and column, naming each cell's registry value from its two indices.
 */
#include "data/DataTable.h"

#include "data/RegistryValue.h"
#include "data/ResString.h"
#include "platform/text.h"

#include <algorithm>
#include <iterator>
#include <new>

DataTable::DataTable() {
    // A row that could not be made stays in its place as a missing one.
    for (int32_t r = 0; r < kRowCount; ++r)
        rows_.append(new (std::nothrow) TableRow);
}

// The list never deletes its items, so each row is deleted before its node goes; always taking
// index 0 avoids walking the list.
DataTable::~DataTable() {
    delete[] columns_;
    while (rows_.count() > 0) {
        delete rowAt(0);
        rows_.removeAt(0);
    }
}

TableRow* DataTable::currentRow() {
    return rowAt(currentRow_);
}

void DataTable::setColumns(const ColumnInfo* columns, int32_t count) {
    // A second call, a null array or a count below one returns at once.
    if (columns_ || !columns || count < 1)
        return;
    columns_ = new (std::nothrow) ColumnInfo[count];
    if (!columns_)
        return;
    std::copy(columns, columns + count, columns_);
    columnCount_ = count;
    for (int32_t r = 0; r < kRowCount; ++r) {
        if (TableRow* row = rowAt(r))
            row->addCells(columns_, columnCount_);
    }
    // No row stays selected, so setCell does nothing until selectRow names a row.
    currentRow_ = kNoRow;
}

int32_t DataTable::columnIndex(LPCWSTR name) const {
    int32_t found = -1;
    for (int32_t c = 0; c < columnCount_; ++c) {
        if (lstrcmpW(columns_[c].name, name) == 0)
            found = c;
    }
    return found;
}

void DataTable::columnName(int32_t column, LPWSTR buffer, int length) const {
    if (column < 0 || column >= columnCount_)
        return;
    // Names are ended within their field, but a bounded copy never trusts that.
    WCHAR name[ColumnInfo::kNameUnits + 1] = {};
    std::copy(std::begin(columns_[column].name), std::end(columns_[column].name), name);
    lstrcpynW(buffer, name, length);
}

void DataTable::setCell(LPCWSTR columnName, const TableCell& cell) {
    TableRow* row = currentRow();
    if (row)
        row->setCell(columnIndex(columnName), cell);
}

void DataTable::cellText(int32_t row, int32_t column, LPWSTR buffer, int length) const {
    if (const TableRow* found = rowAt(row))
        found->cellText(column, buffer, length);
}

void DataTable::intCell(int32_t row, int32_t column, int32_t* out) const {
    if (const TableRow* found = rowAt(row))
        found->intCell(column, out);
}

// PtrList answers null for any index outside its count, so -1 or 10 give null, just as a row whose
// allocation failed does.
TableRow* DataTable::rowAt(int32_t row) const {
    return static_cast<TableRow*>(rows_.itemAt(row));
}

void DataTable::valueName(int32_t row, int32_t column, LPWSTR buffer) {
    // Each number is padded to two digits: row 3, column 1 gives "recTable0301".
    wnsprintfW(buffer, kValueNameUnits, u"%s%02d%02d", u"recTable", row, column);
}

LONG DataTable::saveToRegistry() const {
    WCHAR key[kResStringSize];
    if (!loadGameKey(key))
        return ERROR_FILE_NOT_FOUND;
    LONG result = ERROR_SUCCESS;
    for (int32_t r = 0; r < kRowCount; ++r) {
        const TableRow* row = rowAt(r);
        for (int32_t c = 0; row && c < columnCount_; ++c) {
            const TableCell* cell = row->cellAt(c);
            if (!cell)
                continue;
            WCHAR name[kValueNameUnits];
            valueName(r, c, name);
            BYTE record[TableCell::kRecordSize];
            cell->toRecord(record);
            const LONG written = writeRegBinary(key, name, record, TableCell::kRecordSize);
            // Later cells are still written after a failure; only the first error is kept.
            if (result == ERROR_SUCCESS)
                result = written;
        }
    }
    return result;
}

void DataTable::loadFromRegistry() {
    WCHAR key[kResStringSize];
    if (!loadGameKey(key))
        return;
    for (int32_t r = 0; r < kRowCount; ++r) {
        TableRow* row = rowAt(r);
        for (int32_t c = 0; row && c < columnCount_; ++c) {
            WCHAR name[kValueNameUnits];
            valueName(r, c, name);
            BYTE record[TableCell::kRecordSize];
            // A missing value, or one of another size, leaves that cell as it was.
            if (readRegBinary(key, name, record, TableCell::kRecordSize))
                row->setCell(c, TableCell::fromRecord(record));
        }
    }
}
