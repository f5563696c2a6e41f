// Focus, activation, the foreground window and the stylus capture.

#include "InstanceChannel.h"
#include "WindowManager.h"
#include "text/Utf8.h"

using platform::windowManager;

HWND SetFocus(HWND hwnd) {
    return windowManager().activation().setFocus(hwnd);
}

HWND GetFocus() {
    return windowManager().activation().focus();
}

HWND GetActiveWindow() {
    return windowManager().activation().active();
}

// Null while the host window is in the background, so the program sees that it lost the user.
HWND GetForegroundWindow() {
    return windowManager().activation().foreground();
}

BOOL SetForegroundWindow(HWND hwnd) {
    auto& manager = windowManager();
    platform::Window* window = manager.get(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->remote)
        return platform::instanceChannel().raise(platform::toUtf8(window->remoteClass),
                                                 platform::toUtf8(window->text), !window->text.empty());
    manager.activation().activate(manager.tree().rootOf(hwnd));
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    return windowManager().activation().setCapture(hwnd);
}

BOOL ReleaseCapture() {
    windowManager().activation().releaseCapture();
    return TRUE;
}

HWND GetCapture() {
    return windowManager().activation().capture();
}
