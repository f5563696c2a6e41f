#pragma once
// The one-line text prompt: a caption, an optional message above the entry and an optional initial
// text, which starts selected so that typing replaces it.

#include "toolkit/Dialog.h"

class NameDialog : public Dialog {
public:
    static constexpr int kTemplateId = 62100;
    static constexpr int kMessageId = 62122;
    static constexpr int kEntryId = 62121;

    // size is buffer's capacity, terminator included. Answers IDOK with the text in buffer, IDCANCEL,
    // or the platform's failure value; only IDOK touches buffer.
    int run(HINSTANCE instance, HWND parent, LPWSTR buffer, uint16_t size, LPCWSTR caption, LPCWSTR message,
            LPCWSTR initialText);

    INT_PTR onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR onInitDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void layOutForMessage(HWND hDlg) const;

    HWND entryField_ = nullptr;
    LPWSTR buffer_ = nullptr;
    LPCWSTR caption_ = nullptr;
    LPCWSTR message_ = nullptr;
    LPCWSTR initialText_ = nullptr;
    uint16_t size_ = 0;
};

// Runs a NameDialog on the stack; answers as NameDialog::run does.
int askText(HINSTANCE instance, HWND parent, LPWSTR buffer, int size, LPCWSTR caption, LPCWSTR message,
            LPCWSTR initialText);
