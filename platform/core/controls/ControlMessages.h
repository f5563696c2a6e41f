#pragma once
// Messages the controls send to their parent.

#include "platform/window.h"

namespace platform {

// WM_COMMAND(MAKEWPARAM(id, code), control): a control with id 0 sends a wParam of exactly 0.
void notifyParent(HWND control, WORD code);
// Stylus messages that the control lets through to the window beneath it, in the parent's client
// coordinates; true when the message was one of them.
bool passStylusToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// The control's top-level window.
HWND topLevelOf(HWND control);
// What every control does alike: keeps its font (WM_SETFONT, WM_GETFONT), draws itself again when
// its text or its enabled state changes, forgets its state at WM_NCDESTROY, and leaves the rest to
// DefWindowProcW.
LRESULT commonControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
