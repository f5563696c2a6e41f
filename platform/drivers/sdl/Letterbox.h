#pragma once
// Where the emulated screen sits in the host window: scaled by a whole factor, nearest-neighbour,
// centred with black bars around it.

#include "platform/types.h"

namespace platform {

struct Letterbox {
    // Kept free of the desktop's usable area for the window's frame and title bar, which the window
    // manager adds around the size asked for.
    static constexpr SIZE kDecorationRoom{16, 48};

    int factor = 1;
    int offsetX = 0;
    int offsetY = 0;

    // The largest factor at which the screen fits the window (at least 1).
    static Letterbox fit(SIZE screen, SIZE window);
    // The largest factor at which the screen and the decorations fit the desktop's usable area, 1 when
    // even 2 does not fit.
    static int startScale(SIZE screen, SIZE usable);
    // The window's first size: the screen at the start scale, never larger than the usable area.
    static SIZE startWindow(SIZE screen, SIZE usable);

    // A host window point in screen pixels (it may lie outside the screen).
    POINT toScreen(int windowX, int windowY) const;
    // A screen rectangle in host window pixels.
    RECT toWindow(const RECT& screen) const;
};

} // namespace platform
