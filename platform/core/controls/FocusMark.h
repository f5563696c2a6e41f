#pragma once
// The dotted mark around the focused control. A window used only with the stylus never shows it, so
// it looks as it always did; once the keyboard moves about a dialog, the dialog shows the mark until
// it goes.

#include "platform/gdi.h"

namespace platform {

// From now on the top-level window around hwnd shows the mark; its focused control is drawn again.
void showFocusMarks(HWND hwnd);
// True when the top-level window around hwnd shows the mark.
bool showsFocusMarks(HWND hwnd);
// The window is going: its top-level window's record goes with it.
void forgetFocusMarks(HWND topLevel);
// A dotted frame just inside rect, every other pixel.
void drawFocusMark(HDC dc, const RECT& rect, COLORREF colour);

} // namespace platform
