// The champions dialog: the highest entry in the row labelled "1.", plain decimal scores, and names
// stored without a terminator.

#include "GameDialogTest.h"

#include "dialogs/ChampionsDialog.h"

#include <string>
#include <vector>

namespace {

// One dialog row as read back: the text of its name control and of its score control.
struct Shown {
    std::u16string name;
    std::u16string score;
};

class ChampionsDialogTest : public GameDialogTest {
protected:
    // The first test expects this default list to show ten "Registered User" rows scoring 500 down
    // to 50.
    ChampionsDialogTest() { defaultChampionsList(&list); }

    // The ten rows as the dialog shows them, row "1." first; picture names a screenshot to keep.
    std::vector<Shown> show(const std::string& picture = "") {
        std::vector<Shown> rows;
        // The first wait passes with no action, so the rows are read only at the second wait.
        session.whenWaiting([] {});
        session.whenWaiting([&] {
            // Row r's controls sit at the first name and score ids plus r, so row 0 is the row
            // labelled "1.".
            for (int row = 0; row < ChampionsList::kEntryCount; ++row)
                rows.push_back({session.controlText(ChampionsDialog::kFirstNameId + row),
                                session.controlText(ChampionsDialog::kFirstScoreId + row)});
            if (!picture.empty()) {
                EXPECT_TRUE(savePicture(picture));
            }
            // Enter ends the dialog; run must answer IDOK for the rows to count.
            session.key(VK_RETURN);
        });
        ChampionsDialog dialog;
        EXPECT_EQ(dialog.run(GetModuleHandleW(nullptr), main, &list), IDOK);
        return rows;
    }

    ChampionsList list{};
};

TEST_F(ChampionsDialogTest, HighestEntryFillsTheFirstRowAndTheLowestTheLast) {
    std::vector<Shown> rows = show("dialog-champions.png");
    ASSERT_EQ(rows.size(), 10u);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(rows[row].name, u"Registered User") << "row " << row + 1;
        // Row r expects 500 - 50 * r, so row 1 shows 500 and row 10 shows 50.
        const std::string score = std::to_string(500 - 50 * row);
        EXPECT_EQ(rows[row].score, std::u16string(score.begin(), score.end())) << "row " << row + 1;
    }
}

TEST_F(ChampionsDialogTest, ScoresShowWithoutLeadingZeros) {
    struct Case {
        uint16_t score;
        std::u16string shown;
    };
    const Case cases[] = {{0, u"0"}, {7, u"7"}, {550, u"550"}, {65535, u"65535"}};
    for (int k = 0; k < 4; ++k)
        list.entries[9 - k].score = cases[k].score;
    std::vector<Shown> rows = show();
    ASSERT_EQ(rows.size(), 10u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(rows[k].score, cases[k].shown) << cases[k].score;
}

TEST_F(ChampionsDialogTest, NameStoredWithoutATerminatorShowsItsFirstFifteenUnits) {
    const std::u16string full = u"ABCDEFGHIJKLMNOP";
    // The sixteen units fill the whole name field, so no terminator is left in it.
    ASSERT_EQ(full.size(), static_cast<size_t>(ChampionEntry::kNameUnits));
    std::copy(full.begin(), full.end(), list.entries[9].name);
    std::vector<Shown> rows = show();
    ASSERT_FALSE(rows.empty());
    // Only fifteen of the sixteen units show, "ABCDEFGHIJKLMNO".
    EXPECT_EQ(rows[0].name, full.substr(0, 15));
    EXPECT_EQ(std::u16string(list.entries[9].name, ChampionEntry::kNameUnits), full)
        << "the list is only read";
}

} // namespace
