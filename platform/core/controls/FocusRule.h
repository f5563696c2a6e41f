#pragma once
// Which controls can take the keyboard focus: one rule for the dialog keys, a dialog's first focus,
// the focus moving on from a control that cannot keep it, and a tap.

#include "platform/window.h"

namespace platform {

// Shown (itself and every parent up to its top-level window, which may not be shown yet), enabled,
// and no label or picture (DLGC_STATIC).
bool canTakeFocus(HWND control);
// ... and marked WS_TABSTOP: where Tab stops, and what a tap gives the focus to.
bool isTabStop(HWND control);

} // namespace platform
