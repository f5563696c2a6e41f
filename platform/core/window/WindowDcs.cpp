/*
 * Tracks each window DC handed out and keeps its origin and clip in step with its window. open
 * creates a screen-surface DC and retargets it at once, and refresh retargets all of them after
 * geometry changes. Entries whose DC was released or deleted are dropped on the next open or
 * refresh.
 */
#include "WindowDcs.h"

#include "WindowManager.h"
#include "gdi/DeviceContext.h"
#include "gdi/ScreenSurface.h"

#include <algorithm>

namespace platform {

void WindowDcs::install() {
    setWindowDcSource(
        [](HWND hwnd, bool wholeWindow) { return windowManager().dcs().open(hwnd, wholeWindow); });
}

HDC WindowDcs::open(HWND hwnd, bool wholeWindow, std::optional<RECT> paintRect) {
    if (!tree_.get(hwnd))
        return nullptr;
    forgetReleased();
    // Created with a zero origin and empty clip; retarget sets both before the DC is returned.
    HDC dc = createSurfaceDC(&screenSurface(), POINT{0, 0}, RECT{});
    if (!dc)
        return nullptr;
    Tracked tracked{dc, hwnd, wholeWindow, paintRect};
    retarget(tracked);
    dcs_.push_back(tracked);
    return dc;
}

void WindowDcs::refresh() {
    dcs_.erase(std::remove_if(dcs_.begin(), dcs_.end(), [this](const Tracked& t) { return !retarget(t); }),
               dcs_.end());
}

// A paint opens a DC every frame: without this the list would grow for as long as the game runs.
void WindowDcs::forgetReleased() {
    dcs_.erase(std::remove_if(dcs_.begin(), dcs_.end(),
                              [](const Tracked& t) {
                                  DeviceContext* dc = findDc(t.dc);
                                  // An entry is dropped once its handle no longer resolves to a
                                  // surface DC.
                                  return !dc || dc->kind() != DcKind::Surface;
                              }),
               dcs_.end());
}

// False once the DC itself is gone (released or deleted).
bool WindowDcs::retarget(const Tracked& tracked) {
    DeviceContext* dc = findDc(tracked.dc);
    if (!dc || dc->kind() != DcKind::Surface)
        return false;
    Window* window = tree_.get(tracked.hwnd);
    if (!window) {
        // If the window is gone but the DC lives on, it keeps its origin with an empty clip, so
        // its drawing reaches nothing.
        region_.clear();
        dc->setTarget(dc->target(), dc->origin(), region_.rects());
        return true;
    }
    POINT origin = tracked.wholeWindow ? POINT{tree_.screenRect(*window).left, tree_.screenRect(*window).top}
                                       : tree_.clientOrigin(*window);
    tree_.visibleRegion(*window, tracked.wholeWindow, region_);
    if (tracked.paintRect)
        region_.intersect(rectOffset(*tracked.paintRect, origin.x, origin.y));
    dc->setTarget(dc->target(), origin, region_.rects());
    return true;
}

} // namespace platform
