#pragma once
// What a control is to a dialog's keys, in its own answer to WM_GETDLGCODE, and what makes it a push
// button by that answer: the button itself, the dialog drawing its default, the dialog's keys and the
// focus rule all ask it this one way, and a program's own control that answers so is a push button to
// them too.

#include "platform/window.h"

namespace platform {

// The control's answer, through whatever procedure it has now; asked about a key, it may answer for
// that key alone. 0 for no control.
LRESULT dialogCodeOf(HWND control, const MSG* key = nullptr);

// A push button, drawn as the default or plain.
bool isPushButton(LRESULT dialogCode);
// A push button drawn as the default (BS_DEFPUSHBUTTON).
bool isDefaultPushButton(LRESULT dialogCode);

} // namespace platform
