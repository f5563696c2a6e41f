#pragma once
// The window class of every dialog and message box. Its procedure hands each message to the dialog
// procedure first; when that answers FALSE the dialog's default handling follows (a white face,
// WM_CLOSE as IDCANCEL, the default push button's id for DM_GETDEFID and DM_SETDEFID). Also the record of the
// modal runs, innermost last.

#include "platform/dialogs.h"

#include <optional>
#include <vector>

namespace platform {

constexpr const char16_t* kDialogClassName = u"#Dialog";

// One DialogBoxIndirectParamW or MessageBoxW in progress.
struct ModalRun {
    HWND dialog = nullptr;
    INT_PTR result = IDCANCEL; // what a run ended otherwise than by EndDialog answers
    bool ended = false;
};

// Passed as the creation parameter of a dialog window.
struct DialogSetup {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    ModalRun* run = nullptr;
};

// Makes the class on first use.
void registerDialogClass();
// True for a dialog or message box window, from its creation to WM_NCDESTROY.
bool isDialogWindow(HWND hwnd);
// The id DM_GETDEFID answers, set without redrawing anything (0: none).
void setDialogDefaultId(HWND dialog, WORD id);
// The dialog's default push button id, read from its answer to DM_GETDEFID (its procedure may answer
// for itself); none when it has no default.
std::optional<int> dialogDefaultId(HWND dialog);
HFONT dialogFontOf(HWND dialog);

std::vector<ModalRun*>& modalRuns();
ModalRun* modalRunOf(HWND dialog);
// The dialog or message box of the innermost modal run, or null.
HWND topModalDialog();

} // namespace platform
