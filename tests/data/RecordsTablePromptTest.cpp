// The champions table asking the player's name through the real prompt: when it asks, where the
// result lands, and what Cancel and a long name store.

#include "data/RecordsTable.h"
#include "dialogs/GameDialogTest.h"
#include "dialogs/NameDialog.h"

#include <string>

namespace {

// Each case is one result on the default table: whether it earns the prompt, what is typed, the
// closing key, the row it lands in (10 when none) and the name stored there.
struct PromptCase {
    int32_t score;
    int32_t level;
    bool asks;
    std::u16string typed;
    UINT key; // VK_RETURN for OK, VK_ESCAPE for Cancel
    int32_t row;
    std::u16string stored;
};

// Lets gtest label each case by score and level.
void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.score << " on level " << c.level;
}

class RecordsTablePrompt : public GameDialogTest, public ::testing::WithParamInterface<PromptCase> {
protected:
    // Built with the test's module and main window, so a result given with a null name opens the
    // real prompt.
    RecordsTable table{GetModuleHandleW(nullptr), main, nullptr};

    std::u16string nameAt(int32_t row) const {
        WCHAR name[RecordsTable::kNameUnits] = {};
        table.cellText(row, table.columnIndex(RecordsTable::kNameColumn), name, RecordsTable::kNameUnits);
        return name;
    }
    int32_t intAt(int32_t row, LPCWSTR column) const {
        int32_t value = -1;
        table.intCell(row, table.columnIndex(column), &value);
        return value;
    }
};

TEST_P(RecordsTablePrompt, ResultAsksANameOnlyWhenItEarnsARow) {
    const PromptCase& c = GetParam();
    bool asked = false;
    std::u16string caption;
    std::u16string message;
    // The first handler records that the prompt came, with its caption and message, and types the
    // name; the second closes it with the case's key.
    session.whenWaiting([&] {
        asked = true;
        WCHAR text[64] = {};
        GetWindowTextW(session.topDialog(), text, 64);
        caption = text;
        message = session.controlText(NameDialog::kMessageId);
        session.type(c.typed);
    });
    session.whenWaiting([&] { session.key(c.key); });

    // A null name makes the table ask for one, but only when the result earns a row.
    table.addResult(nullptr, c.score, c.level);

    EXPECT_EQ(asked, c.asks);
    if (!c.asks) {
        EXPECT_EQ(intAt(9, RecordsTable::kScoreColumn), 50) << "the table is unchanged";
        EXPECT_EQ(intAt(0, RecordsTable::kScoreColumn), 500);
        return;
    }
    EXPECT_EQ(caption, u"Enter your name");
    EXPECT_EQ(message, u"\n  You are one of the best!");
    EXPECT_EQ(nameAt(c.row), c.stored);
    EXPECT_EQ(intAt(c.row, RecordsTable::kScoreColumn), c.score);
    EXPECT_EQ(intAt(c.row, RecordsTable::kLevelColumn), c.level);
    // Below the new row, the old one now sits one lower: row 5's old score of 250 is now in row 6,
    // as 500 - 50 * 5.
    if (c.row < 9) {
        EXPECT_EQ(nameAt(c.row + 1), u"User") << "the old row moved down";
        EXPECT_EQ(intAt(c.row + 1, RecordsTable::kScoreColumn), 500 - 50 * c.row);
    }
}

// The defaults run from 500 in row 0 to 50 in row 9, all on level 1. 320 falls between 350 and 300
// into row 4, and 260 falls between 300 and 250 into row 5. The prompt keeps nine characters, so
// "Maximiliana" becomes "Maximilia".
INSTANTIATE_TEST_SUITE_P(
    OnTheDefaultTable, RecordsTablePrompt,
    ::testing::Values(PromptCase{49, 1, false, u"", VK_RETURN, 10, u""},
                      PromptCase{50, 2, false, u"", VK_RETURN, 10, u""},
                      PromptCase{50, 1, true, u"Ann", VK_RETURN, 9, u"Ann"},  // goes before the equal row
                      PromptCase{500, 1, true, u"Bob", VK_RETURN, 0, u"Bob"}, // goes before the equal row
                      PromptCase{500, 3, true, u"Cy", VK_RETURN, 1, u"Cy"},   // behind the lower level
                      PromptCase{320, 1, true, u"Dee", VK_ESCAPE, 4, u""},    // Cancel stores no name
                      PromptCase{260, 1, true, u"Alexandra", VK_RETURN, 5, u"Alexandra"},
                      PromptCase{260, 1, true, u"Maximiliana", VK_RETURN, 5, u"Maximilia"}));

// Saves a picture while the prompt is open with the typed name, then confirms; 700 then tops the
// table.
TEST_F(GameDialogTest, NamePromptOfTheChampionsTableLeavesAPicture) {
    RecordsTable table{GetModuleHandleW(nullptr), main, nullptr};
    session.whenWaiting([&] { session.type(u"Ann"); });
    session.whenWaiting([&] {
        EXPECT_TRUE(savePicture("dialog-name-prompt.png"));
        session.key(VK_RETURN);
    });
    table.addResult(nullptr, 700, 2);
    EXPECT_EQ(table.bestScore(), 700);
}

} // namespace
