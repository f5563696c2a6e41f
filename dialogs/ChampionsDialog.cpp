/*
 * Fills the champions dialog from a list that run stores before the dialog opens. onInitDialog
 * then writes each entry's score and name into the row controls, in reverse order.
 */
#include "dialogs/ChampionsDialog.h"

#include "platform/text.h"

namespace {

constexpr int kRadixDecimal = 10;
constexpr int kNumberUnits = 34; // what the number formatter may write

} // namespace

int ChampionsDialog::run(HINSTANCE instance, HWND parent, const ChampionsList* list) {
    list_ = list;
    return runModal(instance, kTemplateId, parent);
}

INT_PTR ChampionsDialog::onInitDialog(HWND hDlg, UINT, WPARAM, LPARAM) {
    if (!list_)
        return 0;
    constexpr int kLast = ChampionsList::kEntryCount - 1;
    // Entry 0 is the lowest, so it fills the bottom row.
    for (int k = 0; k < ChampionsList::kEntryCount; ++k) {
        const ChampionEntry& entry = list_->entries[k];
        WCHAR score[kNumberUnits];
        _itow(entry.score, score, kRadixDecimal);
        // With ten entries kLast is 9, so entry 9 goes to kFirstScoreId (row 1) and entry 0 goes
        // to kFirstScoreId + 9 (row 10).
        SetWindowTextW(GetDlgItem(hDlg, kFirstScoreId + kLast - k), score);
        WCHAR name[ChampionEntry::kNameUnits];
        championDisplayName(entry, name);
        SetWindowTextW(GetDlgItem(hDlg, kFirstNameId + kLast - k), name);
    }
    return 0;
}
