#pragma once
// The "BUTTON" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
// The button's type is read from its current style at every message, so a program may change it
// after creation (an owner-drawn button is often made by ORing BS_OWNERDRAW in afterwards).
//
// A press inside and a release inside is a click: an automatic check box toggles, an automatic radio
// button checks itself and unchecks the other automatic radio buttons of its group (from the sibling
// with WS_GROUP up to the next one, in the order they were made), then the parent hears BN_CLICKED. A
// click gives the focus to a button with WS_TABSTOP; any other (the game's own) leaves it with the
// window that steers with the keys.
//
// A radio button has WS_TABSTOP exactly while it is checked, so Tab reaches a group at its choice. The
// focused button shows a dotted mark once its top-level window shows marks (see FocusMark.h). BM_SETSTYLE
// changes the type, so a dialog draws the push button Enter presses as its default; a push button that
// gains or loses the focus has its dialog look again which that is (see dialogs/DefaultButton.h).

#include "platform/dialogs.h"

namespace platform {

LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
