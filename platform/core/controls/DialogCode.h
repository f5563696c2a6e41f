#pragma once
// What a control is to a dialog's keys, in its own answer to WM_GETDLGCODE, asked this one way by all.

#include "platform/window.h"

namespace platform {

// The control's answer, through whatever procedure it has now; asked about a key, it may answer for
// that key alone. 0 for no control.
LRESULT dialogCodeOf(HWND control, const MSG* key = nullptr);

} // namespace platform
