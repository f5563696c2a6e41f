#pragma once
// The keys a running dialog answers for itself, before its controls see them:
//   Tab, Shift+Tab  the focus to the next / previous enabled, visible control with WS_TABSTOP, in
//                   template order, round the end;
//   arrows          within the focused control's group (from a WS_GROUP control to the next): a radio
//                   button to the next / previous radio button, checking it as a tap does; another
//                   control to the next / previous control of the group that can take the focus;
//   Space           presses the focused button, as a tap does (a check box toggles, a radio is chosen);
//   Enter           presses the focused push button, else the default push button, else IDOK;
//   Escape          IDCANCEL.
// A control keeps the keys it asks for through WM_GETDLGCODE (an edit its arrows and Space). The
// first Tab, arrow or Space shows the focus mark in the dialog from then on.

#include "platform/window.h"

namespace platform {

// True when msg was one of the dialog's keys and has been handled.
bool handleDialogKey(HWND dialog, const MSG& msg);

} // namespace platform
