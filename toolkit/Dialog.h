#pragma once
// A window object that runs a dialog template modally. The default procedure hands both the init
// message and every command to onCommand, which ends the dialog on OK and Cancel.

#include "toolkit/Window.h"

class Dialog : public Window {
public:
    Dialog() = default;
    ~Dialog() override = default;

    // The answer is cut to its low 8 bits.
    virtual INT_PTR dialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    // Also sees WM_INITDIALOG, whose wParam is a window handle; handles never equal a command id.
    virtual INT_PTR onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR onInitDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

    // The value the dialog ended with, or the platform's failure value when it could not be shown.
    int runModal(HINSTANCE instance, int dialogId, HWND parent);
};

// The procedure of every dialog: binds the object named by the creation record at WM_INITDIALOG and
// answers TRUE when the object's dialogProc answers non-zero; FALSE without an object.
INT_PTR CALLBACK sharedDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
