#pragma once
// The "EDIT" class, one line: typing through WM_CHAR (replacing the selection), Backspace, Delete,
// Home, End, Left and Right, a caret while it has the focus, EM_LIMITTEXT, EM_SETSEL and EM_GETSEL.
// The text scrolls sideways to keep the caret in sight. Enter, Tab and Escape are not text; in a
// dialog it keeps its arrows and characters (Space among them) through WM_GETDLGCODE.

#include "platform/dialogs.h"

namespace platform {

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
