#pragma once
// A table of always ten rows and a list of named, typed columns. Cells are set through the current
// row by column name, and each is stored in the registry as its own 68-byte value named "recTable"
// with two digits of row and two of column.

#include "data/PtrList.h"
#include "data/TableCell.h"
#include "data/TableRow.h"

class DataTable {
public:
    static constexpr int32_t kRowCount = 10;
    static constexpr int32_t kNoRow = -1;

    DataTable();
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;
    virtual ~DataTable();

    // Null for no current row or an index outside the ten rows.
    virtual TableRow* currentRow();

    // Keeps a copy of the columns and gives every row one cell per column. Meant to be called once,
    // right after construction; a later call changes nothing, so every row keeps one cell per column.
    void setColumns(const ColumnInfo* columns, int32_t count);
    int32_t columnCount() const { return columnCount_; }
    // The last column of exactly that name; -1 when there is none.
    int32_t columnIndex(LPCWSTR name) const;
    // Copies the name cut to length - 1 characters; a column that does not exist leaves the buffer.
    void columnName(int32_t column, LPWSTR buffer, int length) const;

    void selectRow(int32_t row) { currentRow_ = row; }
    // Overwrites the current row's cell of the named column; nothing without a current row or column.
    void setCell(LPCWSTR columnName, const TableCell& cell);

    // A row outside the ten leaves the buffer or the number untouched.
    void cellText(int32_t row, int32_t column, LPWSTR buffer, int length) const;
    void intCell(int32_t row, int32_t column, int32_t* out) const;
    // Null for a missing row.
    TableRow* rowAt(int32_t row) const;

    // Writes every existing cell; answers the first failure, or ERROR_SUCCESS.
    LONG saveToRegistry() const;
    // Replaces every cell whose stored value holds exactly TableCell::kRecordSize bytes, kind included.
    void loadFromRegistry();

    // The registry value name of one cell; buffer holds kValueNameUnits units.
    static constexpr int kValueNameUnits = 32;
    static void valueName(int32_t row, int32_t column, LPWSTR buffer);

private:
    int32_t currentRow_ = kNoRow;
    PtrList rows_;
    ColumnInfo* columns_ = nullptr;
    int32_t columnCount_ = 0;
};
