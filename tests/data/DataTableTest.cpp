// The ten-row table of typed cells and its registry form.

#include "data/DataTable.h"

#include "StoredValues.h"

#include <string>

namespace {

using testsupport::Bytes;
using testsupport::goldenFile;

// These are two integer columns and one text column; the Table fixture installs all three before
// each test.
const ColumnInfo kColumns[] = {{kCellText, u"Name"}, {kCellInteger, u"Level"}, {kCellInteger, u"Score"}};

// Renders a cell through showAsText into a 64-unit buffer; length lets a test offer less than the
// whole buffer.
std::u16string textOf(const TableCell& cell, int length = 64) {
    WCHAR buffer[64];
    cell.showAsText(buffer, length);
    return buffer;
}

class Table : public testsupport::StoredValuesTest {
protected:
    void SetUp() override {
        StoredValuesTest::SetUp();
        table.setColumns(kColumns, 3);
    }

    // The buffer starts as "untouched" so a test can tell when cellText left it alone.
    std::u16string text(int32_t row, int32_t column, int length = 64) {
        WCHAR buffer[64] = u"untouched";
        table.cellText(row, column, buffer, length);
        return buffer;
    }

    // Cells are set only through the selected row and by column name, so the row is selected
    // first.
    void setRow(int32_t row, LPCWSTR name, int32_t level, int32_t score) {
        table.selectRow(row);
        table.setCell(u"Name", TableCell::makeText(name));
        table.setCell(u"Level", TableCell::makeInteger(level));
        table.setCell(u"Score", TableCell::makeInteger(score));
    }

    DataTable table;
};

TEST(TableCellText, EachKindShowsAsItsText) {
    struct Case {
        TableCell cell;
        std::u16string shown;
    };
    // Kind 7 matches no known kind and shows as an empty text.
    TableCell unknown = TableCell::makeInteger(5);
    unknown.kind = 7;
    // Durations are milliseconds shown as whole minutes and seconds, with at least two digits
    // each. 125000 ms is 125 s, so 02:05. 59999 drops its part second to give 00:59. 3600000 stays
    // 60:00, with no hours. 0xFFFFFFFF ms is 4294967 s, which is 71582 minutes and 47 seconds.
    const Case cases[] = {
        {TableCell::makeText(u"Ann"), u"Ann"},
        {TableCell::makeInteger(0), u"0"},
        {TableCell::makeInteger(-42), u"-42"},
        {TableCell::makeInteger(1234567), u"1234567"},
        {TableCell::makeDuration(125000), u"02:05"},
        {TableCell::makeDuration(59999), u"00:59"},
        {TableCell::makeDuration(3600000), u"60:00"},
        {TableCell::makeDuration(0xFFFFFFFFu), u"71582:47"},
        {unknown, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.cell), c.shown);
}

// The length counts the terminator: 1 leaves only the terminator, 4 keeps "Ros", and 3 keeps "02"
// of a duration.
TEST(TableCellText, IsCutToTheBufferAndAlwaysTerminated) {
    const TableCell nine = TableCell::makeText(u"Rosalinde");
    EXPECT_EQ(textOf(nine, 1), u"");
    EXPECT_EQ(textOf(nine, 4), u"Ros");
    EXPECT_EQ(textOf(TableCell::makeDuration(125000), 3), u"02");
}

TEST(TableCellText, ATextIsKeptToThirtyOneCharactersAndReadNoFurtherThanItsField) {
    const std::u16string longName(40, u'x');
    EXPECT_EQ(textOf(TableCell::makeText(longName.c_str())), longName.substr(0, 31));

    // A default cell shows its payload as text; the 'y' bytes pair into units of 0x7979, and
    // reading stops after the field's 32 units.
    TableCell unterminated;
    std::fill(std::begin(unterminated.payload), std::end(unterminated.payload), 'y');
    EXPECT_EQ(textOf(unterminated), std::u16string(32, u'\x7979'));
}

TEST_F(Table, CellsAreSetThroughTheSelectedRowByColumnName) {
    setRow(3, u"Ann", 4, 900);
    EXPECT_EQ(text(3, 0), u"Ann");
    EXPECT_EQ(text(3, 1), u"4");
    EXPECT_EQ(text(3, 2), u"900");
    int32_t score = 0;
    table.intCell(3, 2, &score);
    EXPECT_EQ(score, 900);
}

// Before anything is set, a text column shows empty and an integer column shows 0, in the first
// and the last row alike.
TEST_F(Table, NewCellsTakeTheirColumnsKind) {
    EXPECT_EQ(text(0, 0), u"");
    EXPECT_EQ(text(0, 1), u"0");
    EXPECT_EQ(text(9, 2), u"0");
}

// Column names match case-sensitively, and selecting row 10 drops the current row, so none of the
// three sets lands anywhere.
TEST_F(Table, NothingIsSetBeforeARowIsSelectedOrForAnUnknownColumn) {
    EXPECT_EQ(table.currentRow(), nullptr);
    table.setCell(u"Name", TableCell::makeText(u"Ann"));
    table.selectRow(2);
    table.setCell(u"name", TableCell::makeText(u"Bob")); // names match case and all
    table.selectRow(10);
    EXPECT_EQ(table.currentRow(), nullptr);
    table.setCell(u"Name", TableCell::makeText(u"Cid"));
    for (int32_t row = 0; row < DataTable::kRowCount; ++row)
        EXPECT_EQ(text(row, 0), u"") << row;
}

// Rows -1 and 10 are out of range; both readers then leave the caller's value as it was.
TEST_F(Table, AMissingRowLeavesTheCallersBufferAndNumber) {
    for (int32_t row : {-1, 10}) {
        EXPECT_EQ(text(row, 0), u"untouched") << row;
        int32_t value = 77;
        table.intCell(row, 1, &value);
        EXPECT_EQ(value, 77) << row;
    }
}

// Column 3 is past the three columns; intCell answers -1 for the text column, for the duration now
// in Level, and for both missing columns.
TEST_F(Table, AMissingCellOrANonIntegerReadsAsEmptyOrMinusOne) {
    setRow(0, u"Ann", 4, 900);
    table.setCell(u"Level", TableCell::makeDuration(5000));
    EXPECT_EQ(text(0, 3), u"");
    for (int32_t column : {0, 1, 3, -1}) {
        int32_t value = 77;
        table.intCell(0, column, &value);
        EXPECT_EQ(value, -1) << column;
    }
}

// With "Name" given twice, columnIndex answers 2, the later one; a prefix is no match, and a table
// without columns finds nothing.
TEST_F(Table, ColumnsAreFoundByExactNameTheLaterOfTwoWinning) {
    DataTable shared;
    const ColumnInfo columns[] = {{kCellText, u"Name"}, {kCellInteger, u"Score"}, {kCellInteger, u"Name"}};
    shared.setColumns(columns, 3);
    EXPECT_EQ(shared.columnIndex(u"Name"), 2);
    EXPECT_EQ(shared.columnIndex(u"Score"), 1);
    EXPECT_EQ(shared.columnIndex(u"Scor"), -1);
    EXPECT_EQ(DataTable().columnIndex(u"Name"), -1);
}

// Size 3 copies two units and the terminator.
TEST_F(Table, ColumnNamesAreCopiedCutAndAnUnknownColumnLeavesTheBuffer) {
    WCHAR buffer[16] = u"untouched";
    table.columnName(3, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"untouched");
    table.columnName(1, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"Level");
    table.columnName(2, buffer, 3);
    EXPECT_EQ(std::u16string(buffer), u"Sc");
}

// Ten rows by three columns give 30 values, each a 68-byte record.
TEST_F(Table, CellsAreStoredUnderRecTableWithTwoDigitsOfRowAndColumn) {
    WCHAR name[DataTable::kValueNameUnits];
    DataTable::valueName(0, 0, name);
    EXPECT_EQ(std::u16string(name), u"recTable0000");
    DataTable::valueName(9, 2, name);
    EXPECT_EQ(std::u16string(name), u"recTable0902");

    EXPECT_EQ(table.saveToRegistry(), ERROR_SUCCESS);
    restart();
    int values = 0;
    for (int32_t row = 0; row < DataTable::kRowCount; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            DataTable::valueName(row, column, name);
            ASSERT_TRUE(stored(name));
            EXPECT_EQ(stored(name)->size(), 68u);
            ++values;
        }
    }
    EXPECT_EQ(values, 30);
}

TEST_F(Table, EachKindIsWrittenByteForByteAsItsGoldenFile) {
    table.selectRow(0);
    table.setCell(u"Name", TableCell::makeText(u"Ann"));
    table.setCell(u"Level", TableCell::makeInteger(-5));
    table.setCell(u"Score", TableCell::makeDuration(125000));
    table.saveToRegistry();
    restart();
    EXPECT_EQ(stored(u"recTable0000"), goldenFile("table-cell-text.bin"));
    EXPECT_EQ(stored(u"recTable0001"), goldenFile("table-cell-integer.bin"));
    EXPECT_EQ(stored(u"recTable0002"), goldenFile("table-cell-duration.bin"));
}

// recTable0500 to recTable0502 address row 5, columns 0 to 2.
TEST_F(Table, TheGoldenFilesLoadIntoTheirCells) {
    store(u"recTable0500", goldenFile("table-cell-text.bin"));
    store(u"recTable0501", goldenFile("table-cell-integer.bin"));
    store(u"recTable0502", goldenFile("table-cell-duration.bin"));
    table.loadFromRegistry();
    EXPECT_EQ(text(5, 0), u"Ann");
    EXPECT_EQ(text(5, 1), u"-5");
    EXPECT_EQ(text(5, 2), u"02:05");
}

TEST_F(Table, AStoredCellOfTheWrongSizeIsIgnored) {
    setRow(0, u"Ann", 4, 900);
    // 67 and 69 bytes sit either side of the 68-byte record, so the cell keeps "Ann".
    for (size_t size : {67u, 69u}) {
        Bytes record = goldenFile("table-cell-integer.bin");
        record.resize(size);
        store(u"recTable0000", record);
        table.loadFromRegistry();
        EXPECT_EQ(text(0, 0), u"Ann") << size;
    }
}

// The stored kind overrides the column's: column 0 is text, yet after the load it reads as the
// integer -5.
TEST_F(Table, AStoredCellReplacesTheKindToo) {
    setRow(0, u"Ann", 4, 900);
    store(u"recTable0000", goldenFile("table-cell-integer.bin"));
    table.loadFromRegistry();
    EXPECT_EQ(text(0, 0), u"-5");
    int32_t value = 0;
    table.intCell(0, 0, &value);
    EXPECT_EQ(value, -5);
}

// Row 4 holds cells whose kinds differ from their columns', so the kind itself has to round-trip;
// cells are compared as records, so the untouched defaults count too.
TEST_F(Table, ASavedTableLoadsBackIntoAnotherByteForByte) {
    setRow(0, u"Ann", 1, 50);
    setRow(9, u"Rosalinde", 22, 65535);
    table.selectRow(4);
    table.setCell(u"Level", TableCell::makeDuration(125000));
    table.setCell(u"Name", TableCell::makeInteger(-1));
    table.saveToRegistry();
    restart();

    DataTable loaded;
    loaded.setColumns(kColumns, 3);
    loaded.loadFromRegistry();
    for (int32_t row = 0; row < DataTable::kRowCount; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            BYTE saved[TableCell::kRecordSize];
            BYTE back[TableCell::kRecordSize];
            table.rowAt(row)->cellAt(column)->toRecord(saved);
            loaded.rowAt(row)->cellAt(column)->toRecord(back);
            EXPECT_EQ(Bytes(back, back + 68), Bytes(saved, saved + 68)) << row << "," << column;
        }
    }
}

} // namespace
