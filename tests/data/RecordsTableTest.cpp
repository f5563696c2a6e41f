// The champions table: its defaults, the ranking of a finished game's result, and the reset.

#include "data/RecordsTable.h"

#include "StoredValues.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One row as read back; equality compares the name, level and score.
struct Row {
    std::u16string name;
    int32_t level;
    int32_t score;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << '{' << std::string(row.name.begin(), row.name.end()) << ", L" << row.level << ", " << row.score
         << '}';
}

// In the defaults, every row is "User" on level 1, with scores falling by 50 from 500 in row 0 to
// 50 in row 9.
std::vector<Row> defaultRows() {
    std::vector<Row> rows;
    for (int32_t r = 0; r < DataTable::kRowCount; ++r)
        rows.push_back({u"User", 1, 500 - 50 * r});
    return rows;
}

// Reads all ten rows, looking each column up by its name.
std::vector<Row> rowsOf(const RecordsTable& table) {
    std::vector<Row> rows;
    for (int32_t r = 0; r < DataTable::kRowCount; ++r) {
        Row row{};
        WCHAR name[64] = {};
        table.cellText(r, table.columnIndex(RecordsTable::kNameColumn), name, 64);
        row.name = name;
        table.intCell(r, table.columnIndex(RecordsTable::kLevelColumn), &row.level);
        table.intCell(r, table.columnIndex(RecordsTable::kScoreColumn), &row.score);
        rows.push_back(row);
    }
    return rows;
}

// The default table with row at moved down from pos and the last row lost.
std::vector<Row> defaultsWith(const Row& row, int32_t pos) {
    // Inserting and then dropping the last shifts the row at pos and everything below it one down,
    // and row 9's old entry falls off.
    std::vector<Row> rows = defaultRows();
    rows.insert(rows.begin() + pos, row);
    rows.pop_back();
    return rows;
}

class RecordsTableTest : public testsupport::StoredValuesTest {
protected:
    // The handles are null because every result in these tests comes with a name, so no prompt is
    // needed.
    RecordsTable table{nullptr, nullptr, nullptr};
};

TEST_F(RecordsTableTest, NewTableHoldsTheDefaultsFrom500DownTo50) {
    EXPECT_EQ(rowsOf(table), defaultRows());
    EXPECT_EQ(table.bestScore(), 500);
    EXPECT_EQ(table.columnCount(), 3);
}

// A result, and the row it should take on the default table.
struct Ranking {
    int32_t score;
    int32_t level;
    int32_t row; // kRowCount: the result earns no row
};

class RankingCase : public RecordsTableTest, public ::testing::WithParamInterface<Ranking> {};

TEST_P(RankingCase, NamedResultLandsInItsRowAndTheRowsBelowMoveDown) {
    const Ranking& c = GetParam();
    table.addResult(u"Ann", c.score, c.level);
    if (c.row == DataTable::kRowCount)
        EXPECT_EQ(rowsOf(table), defaultRows());
    else
        EXPECT_EQ(rowsOf(table), defaultsWith({u"Ann", c.level, c.score}, c.row));
}

// Higher scores rank first. On equal scores the lower level goes first, and a result equal in both
// goes before the older row. So 50 on level 2 ranks behind row 9 and is dropped, while 300 on
// level 0 takes row 4, ahead of the default 300.
INSTANTIATE_TEST_SUITE_P(OnTheDefaultTable, RankingCase,
                         ::testing::Values(Ranking{49, 1, 10},   // below every row
                                           Ranking{50, 2, 10},   // ties the last row but on a higher level
                                           Ranking{50, 1, 9},    // ties the last row: goes before it
                                           Ranking{500, 1, 0},   // ties the best: goes before it
                                           Ranking{500, 3, 1},   // behind the lower level's 500
                                           Ranking{300, 0, 4},   // lower level goes before
                                           Ranking{300, 2, 5},   // higher level goes behind
                                           Ranking{275, 7, 5},   // between 300 and 250
                                           Ranking{100000, 9, 0} // above every row
                                           ));

// bestScore reads row 0's score; once that cell holds text, it answers -1, the value intCell gives
// for a non-integer.
TEST_F(RecordsTableTest, BestScoreFollowsRowZero) {
    table.addResult(u"Ann", 1234, 4);
    EXPECT_EQ(table.bestScore(), 1234);
    table.selectRow(0);
    table.setCell(RecordsTable::kScoreColumn, TableCell::makeText(u"x"));
    EXPECT_EQ(table.bestScore(), -1);
}

// Both 320s land after the 350 in row 3; the newer takes row 4 and pushes the older to row 5.
TEST_F(RecordsTableTest, NewerResultGoesBeforeAnEqualOlderOne) {
    table.addResult(u"Old", 320, 2);
    table.addResult(u"New", 320, 2);
    std::vector<Row> rows = rowsOf(table);
    EXPECT_EQ(rows[4], (Row{u"New", 2, 320}));
    EXPECT_EQ(rows[5], (Row{u"Old", 2, 320}));
    EXPECT_EQ(rows[6], (Row{u"User", 1, 300}));
}

// Of the 40 units offered, 31 are kept.
TEST_F(RecordsTableTest, GivenNameIsCutTo31Characters) {
    const std::u16string longName(40, u'n');
    table.addResult(longName.c_str(), 999, 1);
    EXPECT_EQ(rowsOf(table)[0].name, longName.substr(0, 31));
}

// Rows -1, 10 and 1000 fall outside the ten, so setRow leaves every row as it was.
TEST_F(RecordsTableTest, RowOutsideTheTenIsNeverWritten) {
    for (int32_t row : {-1, 10, 1000})
        table.setRow(u"Ann", 7, 7, row);
    EXPECT_EQ(rowsOf(table), defaultRows());
}

TEST_F(RecordsTableTest, ResetGivesTheDefaultsBackAndLeavesRowZeroCurrent) {
    table.addResult(u"Ann", 700, 3);
    table.addResult(u"Bob", 60, 8);
    // Reset also selects row 0, which currentRow then reports.
    table.resetToDefaults();
    EXPECT_EQ(rowsOf(table), defaultRows());
    EXPECT_EQ(table.currentRow(), table.rowAt(0));
}

// Ranks two results, saves them, and compares a fresh table loaded from the store row by row.
TEST_F(RecordsTableTest, RankedTableComesBackFromTheRegistry) {
    table.addResult(u"Ann", 700, 3);
    table.addResult(u"Bob", 60, 8);
    ASSERT_EQ(table.saveToRegistry(), ERROR_SUCCESS);
    restart();
    RecordsTable loaded{nullptr, nullptr, nullptr};
    loaded.loadFromRegistry();
    EXPECT_EQ(rowsOf(loaded), rowsOf(table));
}

} // namespace
