/*
 * Records which top-level windows have begun showing focus marks, keyed by handle, and draws the
 * dotted mark. showFocusMarks adds a window once and redraws its focused control so the mark
 * appears; forgetFocusMarks drops the record when the window goes.
 */
#include "FocusMark.h"

#include "ControlMessages.h"
#include "platform/window.h"

#include <unordered_set>

namespace platform {
namespace {

std::unordered_set<HWND>& marking() {
    static std::unordered_set<HWND> windows;
    return windows;
}

} // namespace

void showFocusMarks(HWND hwnd) {
    HWND top = topLevelOf(hwnd);
    // insert reports false when the window is already marking, so only the first call redraws.
    if (!top || !marking().insert(top).second)
        return;
    HWND focus = GetFocus();
    if (focus && focus != top && topLevelOf(focus) == top)
        InvalidateRect(focus, nullptr, FALSE);
}

bool showsFocusMarks(HWND hwnd) {
    return hwnd && marking().count(topLevelOf(hwnd)) != 0;
}

void forgetFocusMarks(HWND topLevel) {
    marking().erase(topLevel);
}

void drawFocusMark(HDC dc, const RECT& rect, COLORREF colour) {
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return;
    for (LONG x = rect.left; x < rect.right; ++x) {
        // Dots fall where x+y is even, a checkerboard, so corners shared by two edges line up; on
        // a top row of 4, x 4, 6, 8 are dotted.
        if ((x + rect.top) % 2 == 0)
            SetPixel(dc, x, rect.top, colour);
        if ((x + rect.bottom - 1) % 2 == 0)
            SetPixel(dc, x, rect.bottom - 1, colour);
    }
    for (LONG y = rect.top + 1; y < rect.bottom - 1; ++y) {
        if ((rect.left + y) % 2 == 0)
            SetPixel(dc, rect.left, y, colour);
        if ((rect.right - 1 + y) % 2 == 0)
            SetPixel(dc, rect.right - 1, y, colour);
    }
}

} // namespace platform
