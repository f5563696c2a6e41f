#pragma once
// Which top-level window is active, which window has the keyboard focus, which one has the stylus
// captured, and whether the host window itself is in the foreground.

#include "platform/window.h"

namespace platform {

class WindowManager;

class Activation {
public:
    explicit Activation(WindowManager& manager) : manager_(manager) {}

    HWND focus() const { return focus_; }
    HWND active() const { return active_; }
    // The active window while the host window has the focus; null while another program has it.
    HWND foreground() const { return hostFocused_ ? active_ : nullptr; }
    HWND capture() const { return capture_; }

    // Answers the previous focus; activates the window's top-level window first.
    HWND setFocus(HWND hwnd);
    // Brings a top-level window to the front, makes it active and gives it the focus back.
    void activate(HWND top);
    void setHostFocused(bool focused);
    HWND setCapture(HWND hwnd);
    void releaseCapture();

    // The window hides or is about to be destroyed: the focus, the activation and the capture leave it.
    void leave(HWND hwnd);
    // The handle is gone for good.
    void forget(HWND hwnd);
    void reset();

private:
    HWND nextToActivate(HWND leaving) const;

    WindowManager& manager_;
    HWND focus_ = nullptr;
    HWND active_ = nullptr;
    HWND capture_ = nullptr;
    bool hostFocused_ = true;
};

} // namespace platform
