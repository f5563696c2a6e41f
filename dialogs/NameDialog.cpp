/*
 * Prompts for one line of text. run records the buffer, caption, message and initial text, and
 * onInitDialog applies them once the template's window exists. Without a message, the message
 * control is hidden and the template's layout stays as it is. With a message, layOutForMessage
 * resizes the dialog and places the message, the entry and OK. On OK, the entry's text is copied
 * into the buffer before the base handler ends the dialog.
 */
#include "dialogs/NameDialog.h"

#include "platform/text.h"

namespace {

// With a message the dialog grows to make room for it above the entry; pixels, client coordinates.
constexpr int kDialogWidth = 168;
constexpr int kDialogHeight = 120;
// The message spans x 5 to 160 and y 5 to 47, and the entry starts right below it at y 47.
constexpr RECT kMessageBox = {5, 5, 5 + 155, 5 + 42};
constexpr RECT kEntryBox = {23, 47, 23 + 115, 47 + 20};
constexpr RECT kOkBox = {42, 72, 42 + 79, 72 + 20};

void moveTo(HWND control, const RECT& box) {
    MoveWindow(control, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
}

} // namespace

int NameDialog::run(HINSTANCE instance, HWND parent, LPWSTR buffer, uint16_t size, LPCWSTR caption,
                    LPCWSTR message, LPCWSTR initialText) {
    buffer_ = buffer;
    size_ = size;
    caption_ = caption;
    message_ = message;
    initialText_ = initialText;
    return runModal(instance, kTemplateId, parent);
}

INT_PTR NameDialog::onInitDialog(HWND hDlg, UINT, WPARAM, LPARAM) {
    SetWindowTextW(hDlg, caption_);
    entryField_ = GetDlgItem(hDlg, kEntryId);
    SetFocus(entryField_);
    // Limits typing to size - 1 units, so the text and its terminator fit in buffer.
    SendMessageW(entryField_, EM_LIMITTEXT, static_cast<WPARAM>(size_ - 1), 0);
    if (initialText_) {
        SetWindowTextW(entryField_, initialText_);
        // Selecting the whole initial text makes the first keystroke replace it.
        SendMessageW(entryField_, EM_SETSEL, 0, lstrlenW(initialText_));
    }
    if (!message_) {
        ShowWindow(GetDlgItem(hDlg, kMessageId), SW_HIDE);
        return 0;
    }
    layOutForMessage(hDlg);
    return 0;
}

INT_PTR NameDialog::onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (wParam == IDOK)
        GetWindowTextW(entryField_, buffer_, size_);
    return Dialog::onCommand(hDlg, msg, wParam, lParam);
}

void NameDialog::layOutForMessage(HWND hDlg) const {
    RECT frame{};
    GetWindowRect(hDlg, &frame);
    MoveWindow(hDlg, frame.left, frame.top, kDialogWidth, kDialogHeight, TRUE);
    // The device's caption is thinner than ours: grow the dialog until OK stands whole inside it,
    // with the margin the message keeps above.
    RECT client{};
    GetClientRect(hDlg, &client);
    // The client must reach OK's bottom (92) plus the 5-pixel top margin, which is 97. For
    // example, with a client 90 high, shortBy is 7 and the dialog grows to 127.
    const int shortBy = kOkBox.bottom + kMessageBox.top - client.bottom;
    if (shortBy > 0)
        MoveWindow(hDlg, frame.left, frame.top, kDialogWidth, kDialogHeight + shortBy, TRUE);
    HWND messageField = GetDlgItem(hDlg, kMessageId);
    moveTo(messageField, kMessageBox);
    moveTo(entryField_, kEntryBox);
    moveTo(GetDlgItem(hDlg, IDOK), kOkBox);
    ShowWindow(messageField, SW_SHOW);
    SetWindowTextW(messageField, message_);
}

int askText(HINSTANCE instance, HWND parent, LPWSTR buffer, int size, LPCWSTR caption, LPCWSTR message,
            LPCWSTR initialText) {
    NameDialog dialog;
    return dialog.run(instance, parent, buffer, static_cast<uint16_t>(size), caption, message, initialText);
}
