#pragma once
// Runs a dialog modally: disables the owner's top-level window, shows the dialog (it becomes the
// foreground window) and dispatches every window's messages until EndDialog, the dialog's
// destruction or WM_QUIT, which is posted again for the loop outside. The dialog's keys (Tab, the
// arrows, Space, Enter, Escape) are answered before they reach the controls. Runs nest.

#include "DialogTemplate.h"

namespace platform {

// -1 when the dialog cannot be made.
INT_PTR runModalDialog(const DialogTemplate& dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                       LPARAM initParam);

} // namespace platform
