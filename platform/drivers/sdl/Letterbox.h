#pragma once
// Where the emulated screen sits in the host window: scaled by a whole factor, nearest-neighbour,
// centred with black bars around it.

#include "platform/types.h"

namespace platform {

struct Letterbox {
    static constexpr int kMinimumStartScale = 2;

    int factor = 1;
    int offsetX = 0;
    int offsetY = 0;

    // The largest factor at which the screen fits the window (at least 1).
    static Letterbox fit(SIZE screen, SIZE window);
    // The largest factor at which the screen fits the desktop, but never less than kMinimumStartScale.
    static int startScale(SIZE screen, SIZE desktop);

    // A host window point in screen pixels (it may lie outside the screen).
    POINT toScreen(int windowX, int windowY) const;
    // A screen rectangle in host window pixels.
    RECT toWindow(const RECT& screen) const;
};

} // namespace platform
