#include "Letterbox.h"

#include <algorithm>

namespace platform {
namespace {
// Rounds towards minus infinity, so points left of the screen do not land on its first column.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

Letterbox Letterbox::fit(SIZE screen, SIZE window) {
    Letterbox box;
    if (screen.cx <= 0 || screen.cy <= 0)
        return box;
    box.factor = std::max<int>(1, std::min(window.cx / screen.cx, window.cy / screen.cy));
    box.offsetX = std::max<int>(0, (window.cx - screen.cx * box.factor) / 2);
    box.offsetY = std::max<int>(0, (window.cy - screen.cy * box.factor) / 2);
    return box;
}

int Letterbox::startScale(SIZE screen, SIZE usable) {
    if (screen.cx <= 0 || screen.cy <= 0)
        return 1;
    const LONG width = usable.cx - kDecorationRoom.cx;
    const LONG height = usable.cy - kDecorationRoom.cy;
    return std::max<int>(1, std::min(width / screen.cx, height / screen.cy));
}

SIZE Letterbox::startWindow(SIZE screen, SIZE usable) {
    const int scale = startScale(screen, usable);
    return SIZE{std::min<LONG>(screen.cx * scale, usable.cx), std::min<LONG>(screen.cy * scale, usable.cy)};
}

POINT Letterbox::toScreen(int windowX, int windowY) const {
    return POINT{floorDiv(windowX - offsetX, factor), floorDiv(windowY - offsetY, factor)};
}

RECT Letterbox::toWindow(const RECT& screen) const {
    return RECT{offsetX + screen.left * factor, offsetY + screen.top * factor,
                offsetX + screen.right * factor, offsetY + screen.bottom * factor};
}

} // namespace platform
