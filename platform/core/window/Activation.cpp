/*
 * Keeps the focus, the active window, the capture and the host-focus state, and sends the messages
 * that go with each change. Each SendMessageW can run program code that destroys windows or moves
 * the focus again. For that reason the methods re-check handles through the manager, and compare
 * them with the current state, after every send. setFocus and activate call each other: focusing a
 * window activates its top level, and activating restores that window's remembered focus.
 */
#include "Activation.h"

#include "WindowManager.h"

namespace platform {

HWND Activation::setFocus(HWND hwnd) {
    HWND previous = focus_;
    // Null clears the focus and notifies the old holder, and leaves the activation as it is.
    if (!hwnd) {
        focus_ = nullptr;
        if (manager_.get(previous))
            SendMessageW(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    Window* window = manager_.get(hwnd);
    if (!window || window->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND root = manager_.tree().rootOf(hwnd);
    if (root != active_) {
        activate(root);
        // activate may already have moved the focus, so the previous focus is read again.
        previous = focus_;
    }
    if (Window* top = manager_.get(root))
        top->lastFocus = hwnd;
    if (focus_ == hwnd)
        return previous;
    focus_ = hwnd;
    if (manager_.get(previous))
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A WM_KILLFOCUS handler may have destroyed hwnd or moved the focus elsewhere.
    if (manager_.get(hwnd) && focus_ == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

void Activation::activate(HWND top) {
    Window* window = manager_.get(top);
    if (!window || window->isChild())
        return;
    // A raise that changes the order of a visible window repaints it and reports the new geometry,
    // even when the window was already active.
    if (manager_.tree().bringToFront(top) && manager_.tree().isVisible(*window)) {
        manager_.invalidate(top, nullptr, true);
        manager_.geometryChanged();
    }
    if (active_ == top)
        return;
    HWND previous = active_;
    active_ = top;
    // The non-client areas of both windows are marked, because the active state of each has
    // changed.
    manager_.markNonClient(previous);
    manager_.markNonClient(top);
    manager_.foregroundChanged();
    if (manager_.get(previous))
        SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (!manager_.get(top) || active_ != top)
        return;
    SendMessageW(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    // Looked up again, because the WM_ACTIVATE handler may have destroyed the window.
    window = manager_.get(top);
    if (!window || active_ != top)
        return;
    HWND target = top;
    Window* remembered = manager_.get(window->lastFocus);
    if (remembered && !remembered->destroying && manager_.tree().isWithin(window->lastFocus, top) &&
        manager_.tree().isVisible(*remembered))
        target = window->lastFocus;
    if (focus_ != target)
        setFocus(target);
}

void Activation::setHostFocused(bool focused) {
    if (focused == hostFocused_)
        return;
    hostFocused_ = focused;
    manager_.foregroundChanged();
}

HWND Activation::setCapture(HWND hwnd) {
    HWND previous = capture_;
    capture_ = manager_.get(hwnd) ? hwnd : nullptr;
    // Only a window that loses the capture to another window, or to none, is told; setting the
    // same capture again sends nothing.
    if (previous && previous != capture_ && manager_.get(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(capture_));
    return previous;
}

void Activation::releaseCapture() {
    setCapture(nullptr);
}

void Activation::leave(HWND hwnd) {
    WindowTree& tree = manager_.tree();
    // A capture inside the leaving window is dropped without sending WM_CAPTURECHANGED.
    if (capture_ && tree.isWithin(capture_, hwnd))
        capture_ = nullptr;
    Window* window = manager_.get(hwnd);
    if (!window)
        return;
    if (window->isChild()) {
        if (focus_ && tree.isWithin(focus_, hwnd))
            setFocus(window->parent);
        return;
    }
    if (active_ != hwnd)
        return;
    if (HWND next = nextToActivate(hwnd)) {
        activate(next);
        return;
    }
    active_ = nullptr;
    manager_.foregroundChanged();
    setFocus(nullptr);
}

// The owner when it can take the activation, else the frontmost window that can.
HWND Activation::nextToActivate(HWND leaving) const {
    auto usable = [&](HWND hwnd) {
        Window* w = manager_.get(hwnd);
        return w && hwnd != leaving && !w->destroying && w->hasVisibleStyle() && manager_.canActivate(*w);
    };
    Window* window = manager_.get(leaving);
    if (window && usable(window->owner))
        return window->owner;
    for (HWND top : manager_.tree().topLevels())
        if (usable(top))
            return top;
    return nullptr;
}

void Activation::forget(HWND hwnd) {
    if (focus_ == hwnd)
        focus_ = nullptr;
    if (active_ == hwnd)
        active_ = nullptr;
    if (capture_ == hwnd)
        capture_ = nullptr;
}

void Activation::reset() {
    focus_ = active_ = capture_ = nullptr;
    hostFocused_ = true;
}

} // namespace platform
