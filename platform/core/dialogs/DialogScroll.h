#pragma once
// A dialog taller than the room it has scrolls its controls.

#include "platform/window.h"

namespace platform {

// Scrolls the dialog, when it scrolls at all, so the control lies wholly inside its client area
// (or its top does, when it is taller than the area). Does nothing for a dialog that fits.
void scrollIntoView(HWND dialog, HWND control);

} // namespace platform
