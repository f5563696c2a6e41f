#include "Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {
// Rounding towards minus (or plus) infinity, so points left of the screen do not land on its first
// column.
int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// The first window pixel (from the picture's edge) that toScreen maps to screen pixel edge or beyond.
LONG firstMappedTo(LONG edge, int pictureLength, LONG screenLength) {
    return LONG(ceilDiv(2 * int64_t(edge) * pictureLength - screenLength, 2 * int64_t(screenLength)));
}
} // namespace

Letterbox Letterbox::fit(SIZE screen, SIZE window) {
    Letterbox box;
    if (screen.cx <= 0 || screen.cy <= 0)
        return box;
    box.screen = screen;
    const LONG whole = std::min(window.cx / screen.cx, window.cy / screen.cy);
    if (whole >= 1) {
        box.width = int(screen.cx * whole);
        box.height = int(screen.cy * whole);
    } else if (int64_t(window.cx) * screen.cy <= int64_t(window.cy) * screen.cx) {
        // The narrower side of the window sets the size; the other follows the screen's shape.
        box.width = int(window.cx);
        box.height = int(int64_t(window.cx) * screen.cy / screen.cx);
    } else {
        box.height = int(window.cy);
        box.width = int(int64_t(window.cy) * screen.cx / screen.cy);
    }
    box.width = std::max(1, box.width);
    box.height = std::max(1, box.height);
    box.offsetX = std::max<int>(0, (int(window.cx) - box.width) / 2);
    box.offsetY = std::max<int>(0, (int(window.cy) - box.height) / 2);
    return box;
}

SIZE Letterbox::startWindow(SIZE screen, SIZE usable) {
    const SIZE room{std::max<LONG>(1, usable.cx - kDecorationRoom.cx),
                    std::max<LONG>(1, usable.cy - kDecorationRoom.cy)};
    const Letterbox box = fit(screen, room);
    return SIZE{box.width, box.height};
}

// The screen pixel under the middle of the window pixel: for whole factors the pixel it copies; below
// 1x the middle of what it averages, so down to half size a click on the window's last row reaches
// the screen's last.
POINT Letterbox::toScreen(int windowX, int windowY) const {
    return POINT{LONG(floorDiv((2 * int64_t(windowX - offsetX) + 1) * screen.cx, 2 * int64_t(width))),
                 LONG(floorDiv((2 * int64_t(windowY - offsetY) + 1) * screen.cy, 2 * int64_t(height)))};
}

RECT Letterbox::toWindow(const RECT& screenArea) const {
    return RECT{offsetX + firstMappedTo(screenArea.left, width, screen.cx),
                offsetY + firstMappedTo(screenArea.top, height, screen.cy),
                offsetX + firstMappedTo(screenArea.right, width, screen.cx),
                offsetY + firstMappedTo(screenArea.bottom, height, screen.cy)};
}

// A window pixel covers the screen from x * screen / picture to (x + 1) * screen / picture.
RECT Letterbox::touchedBy(const RECT& screenArea) const {
    return RECT{LONG(offsetX + floorDiv(int64_t(screenArea.left) * width, screen.cx)),
                LONG(offsetY + floorDiv(int64_t(screenArea.top) * height, screen.cy)),
                LONG(offsetX + ceilDiv(int64_t(screenArea.right) * width, screen.cx)),
                LONG(offsetY + ceilDiv(int64_t(screenArea.bottom) * height, screen.cy))};
}

} // namespace platform
