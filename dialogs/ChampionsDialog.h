#pragma once
// Shows the ten entries of the champions list, the highest in the row labelled "1.".

#include "data/ChampionsList.h"
#include "toolkit/Dialog.h"

class ChampionsDialog : public Dialog {
public:
    static constexpr int kTemplateId = 62101;
    // Row n (1 to 10) shows its name in kFirstNameId + n - 1 and its score in kFirstScoreId + n - 1.
    static constexpr int kFirstNameId = 62126;
    static constexpr int kFirstScoreId = 62136;

    // Answers IDOK or IDCANCEL, or the platform's failure value; the list is only read.
    int run(HINSTANCE instance, HWND parent, const ChampionsList* list);

    INT_PTR onInitDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    const ChampionsList* list_ = nullptr;
};
