#pragma once
// One row of a DataTable: one owned cell per column, in column order.

#include "data/PtrList.h"
#include "data/TableCell.h"

class TableRow {
public:
    TableRow() = default;
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;
    virtual ~TableRow();

    // Appends one zeroed cell per column, of that column's kind; a null array or a count below 1 adds
    // nothing. Answers TRUE.
    BOOL addCells(const ColumnInfo* columns, int32_t count);
    // Overwrites the whole cell, kind included; no cell at that index: nothing.
    void setCell(int32_t column, const TableCell& cell);
    // -1 unless the cell exists and holds an Integer.
    void intCell(int32_t column, int32_t* out) const;
    // The cell's text cut to length - 1 characters; a missing cell gives the empty text.
    void cellText(int32_t column, LPWSTR buffer, int length) const;
    // Null for a missing cell.
    const TableCell* cellAt(int32_t column) const;

private:
    TableCell* cell(int32_t column) const;

    PtrList cells_;
};
