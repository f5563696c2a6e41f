#pragma once
// Where the emulated screen sits in the host window, centred with black bars around it: scaled up by
// the largest whole factor that fits (nearest-neighbour), or, when even 1x does not fit, shrunk to the
// largest picture with the screen's shape that does. Input and drawing both map through it.

#include "platform/types.h"

namespace platform {

struct Letterbox {
    // Kept free of the desktop's usable area for the window's frame and title bar, which the window
    // manager adds around the size asked for.
    static constexpr SIZE kDecorationRoom{16, 48};

    SIZE screen{1, 1};
    // The picture's place in the window.
    int offsetX = 0;
    int offsetY = 0;
    int width = 1;
    int height = 1;

    static Letterbox fit(SIZE screen, SIZE window);
    // The window's first size: the picture that, with the decorations, fits the desktop's usable area.
    static SIZE startWindow(SIZE screen, SIZE usable);

    // True when a window pixel averages several screen pixels.
    bool shrinks() const { return width < screen.cx || height < screen.cy; }
    // The whole factor of a picture that does not shrink.
    int factor() const { return shrinks() ? 1 : width / int(screen.cx); }

    // A host window point in screen pixels (it may lie outside the screen).
    POINT toScreen(int windowX, int windowY) const;
    // The window pixels that toScreen maps into a screen rectangle (none for a screen pixel that a
    // shrunk picture skips).
    RECT toWindow(const RECT& screenArea) const;
    // The window pixels whose colour any pixel of a screen rectangle contributes to.
    RECT touchedBy(const RECT& screenArea) const;
};

} // namespace platform
