/*
 * Runs a modal dialog from a resource and routes its messages to the Dialog object. runModal hands
 * a CreationRecord naming this object as the dialog parameter. sharedDialogProc unwraps it on
 * WM_INITDIALOG to bind the handle, then looks the object up for each message, so messages before
 * binding answer FALSE. dialogProc handles only WM_INITDIALOG and WM_COMMAND, keeps the low byte
 * of the answer, and the shared procedure turns it into TRUE or FALSE.
 */
#include "toolkit/Dialog.h"

#include "toolkit/CreationRecord.h"
#include "toolkit/WindowRegistry.h"

namespace {

constexpr INT_PTR kAnswerMask = 0xFF;

} // namespace

INT_PTR Dialog::dialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        onInitDialog(hDlg, msg, wParam, lParam);
        return onCommand(hDlg, msg, wParam, lParam) & kAnswerMask;
    case WM_COMMAND:
        return onCommand(hDlg, msg, wParam, lParam) & kAnswerMask;
    default:
        return 0;
    }
}

INT_PTR Dialog::onCommand(HWND hDlg, UINT, WPARAM wParam, LPARAM) {
    // The whole of wParam: a notification in the high word is not a press of OK or Cancel.
    if (wParam != IDOK && wParam != IDCANCEL)
        return 0;
    EndDialog(hDlg, static_cast<INT_PTR>(wParam));
    return 1;
}

INT_PTR Dialog::onInitDialog(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}

int Dialog::runModal(HINSTANCE instance, int dialogId, HWND parent) {
    // The record lives on this stack frame, which lasts until the modal dialog ends.
    CreationRecord record{this, nullptr};
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(dialogId), RT_DIALOG);
    HGLOBAL loaded = LoadResource(instance, found);
    return static_cast<int>(DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(loaded), parent,
                                                    sharedDialogProc, reinterpret_cast<LPARAM>(&record)));
}

INT_PTR CALLBACK sharedDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG && lParam)
        lParam = reinterpret_cast<LPARAM>(bindCreationRecord(hDlg, reinterpret_cast<LPVOID>(lParam)));
    auto* dialog = dynamic_cast<Dialog*>(findWindowObject(hDlg));
    if (!dialog)
        return FALSE;
    return dialog->dialogProc(hDlg, msg, wParam, lParam) ? TRUE : FALSE;
}
