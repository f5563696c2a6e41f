#pragma once
// The keys a running dialog answers for itself, before its controls see them:
//   Tab, Shift+Tab  the focus to the next / previous enabled, visible control with WS_TABSTOP, in
//                   template order, round the end;
//   arrows          within the focused control's group (from a WS_GROUP control to the next): a radio
//                   button to the next / previous radio button, checking it as a tap does; another
//                   control to the next / previous control of the group that can take the focus;
//   Space           presses the focused button, as a tap does (a check box toggles, a radio is chosen);
//   Enter           presses the push button drawn as the default (DefaultButton.h): the focused one
//                   when it is drawn so, else the dialog's default (DM_GETDEFID), else sends IDOK;
//   Escape          IDCANCEL.
// A control says through WM_GETDLGCODE, asked with the key, what it is to these keys (a push button,
// the default one, a radio button, a label that never takes the focus) and which of them it keeps (an
// edit its arrows and Space); the dialog's scroll bar is none of its controls. The first Tab, arrow or
// Space shows the focus mark in the dialog from then on, and lets the default look follow the focus
// to the push buttons. A control that a press, a tap or the program disabled or hid hands the focus
// on to the next tab stop (WM_NEXTDLGCTL).
// In a dialog that scrolls, a key that acts on the focused control first scrolls it into view, and a
// focus that a key moved is scrolled into view; the focus moving on by itself scrolls nothing, so a
// tap never makes the dialog jump under the pointer.

#include "platform/window.h"

#include <vector>

namespace platform {

struct Window;

// The dialog's controls in the order they were made, its template's order.
std::vector<Window*> dialogControls(HWND dialog);

// True when msg was one of the dialog's keys and has been handled.
bool handleDialogKey(HWND dialog, const MSG& msg);
// WM_NEXTDLGCTL: with lParam TRUE the focus to the control wParam, else to the next (wParam 0) or the
// previous tab stop after the control holding it now.
void nextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);
// The tab stop the dialog starts with, in template order; null when it has none.
HWND firstTabStop(HWND dialog);

} // namespace platform
