/*
 * Derives a window's frame and caption insets from its style bits, and from them its client area
 * in window coordinates and its client rectangle in scrolled client coordinates.
 */
#include "Window.h"

#include <algorithm>

namespace platform {

Insets nonClientInsets(DWORD style) {
    Insets insets;
    int frame = 0;
    if ((style & WS_DLGFRAME) != 0 || (style & WS_THICKFRAME) != 0)
        frame = kDialogFrameWidth;
    else if ((style & WS_BORDER) != 0)
        frame = kBorderWidth;
    insets.left = insets.right = insets.top = insets.bottom = frame;
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += kCaptionHeight;
    return insets;
}

RECT Window::clientArea() const {
    Insets insets = nonClientInsets(style);
    // The max keeps the area from inverting when the window is smaller than its frame: width 4
    // with 3-pixel frames gives right 3, an empty area.
    int right = std::max(insets.left, width() - insets.right);
    int bottom = std::max(insets.top, height() - insets.bottom);
    return RECT{insets.left, insets.top, right, bottom};
}

RECT Window::clientRect() const {
    RECT area = clientArea();
    const int scrolled = scrollPosition();
    return RECT{0, scrolled, area.right - area.left, area.bottom - area.top + scrolled};
}

} // namespace platform
