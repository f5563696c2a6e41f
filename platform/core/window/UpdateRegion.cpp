/*
 * Keeps a window's pending paint as one bounding rectangle and a sticky erase flag. add grows the
 * rectangle by union, remove trims only a strip that spans a whole side, and clip cuts it to the
 * client area after a resize. Whenever the rectangle turns empty, clear also drops the erase flag.
 */
#include "UpdateRegion.h"

#include "RectOps.h"

namespace platform {

void UpdateRegion::add(const RECT& r, bool erase) {
    if (rectIsEmpty(r))
        return;
    bounds_ = rectUnion(bounds_, r);
    erase_ = erase_ || erase;
}

void UpdateRegion::remove(const RECT& r) {
    RECT overlap = rectIntersection(bounds_, r);
    if (rectIsEmpty(overlap))
        return;
    bool fullWidth = overlap.left == bounds_.left && overlap.right == bounds_.right;
    bool fullHeight = overlap.top == bounds_.top && overlap.bottom == bounds_.bottom;
    if (fullWidth && fullHeight) {
        clear();
        return;
    }
    // For example, bounds {0,0,100,50} minus a full-width {0,0,100,20} moves top to 20; any other
    // partial overlap leaves the bounds as they are.
    if (fullWidth && overlap.top == bounds_.top)
        bounds_.top = overlap.bottom;
    else if (fullWidth && overlap.bottom == bounds_.bottom)
        bounds_.bottom = overlap.top;
    else if (fullHeight && overlap.left == bounds_.left)
        bounds_.left = overlap.right;
    else if (fullHeight && overlap.right == bounds_.right)
        bounds_.right = overlap.left;
}

void UpdateRegion::clear() {
    bounds_ = RECT{};
    erase_ = false;
}

void UpdateRegion::clip(const RECT& client) {
    bounds_ = rectIntersection(bounds_, client);
    if (rectIsEmpty(bounds_))
        clear();
}

bool UpdateRegion::empty() const {
    return rectIsEmpty(bounds_);
}

} // namespace platform
