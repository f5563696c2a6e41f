#pragma once
// The "STATIC" class: text (word-wrapped, with '\n' line breaks; left, centred or right) or, with
// SS_BITMAP, a picture drawn at its top-left corner, the control taking the picture's size. The
// template text "#123" names bitmap resource 123; STM_SETIMAGE shows a program's own bitmap, which
// stays the program's to delete (a deleted one simply shows nothing). A static does not take the
// stylus: taps reach the window beneath it.

#include "platform/dialogs.h"

namespace platform {

LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
