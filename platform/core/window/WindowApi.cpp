// Creating, destroying, showing, moving and describing windows.

#include "InstanceChannel.h"
#include "WindowManager.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>

using platform::Window;
using platform::windowManager;

namespace {

// Resolves a handle and sets ERROR_INVALID_WINDOW_HANDLE on failure, so the functions that start
// with it all report a bad handle the same way.
Window* lookUp(HWND hwnd) {
    Window* window = windowManager().get(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

constexpr size_t kLongSize = sizeof(LONG);

} // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    platform::CreateRequest request;
    request.windowClass = windowManager().classes().find(className);
    if (!request.windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    request.exStyle = exStyle;
    request.className = className;
    request.name = windowName;
    request.style = style;
    // A negative size clamps to zero so the rectangle never inverts: x 5 with width -10 gives left
    // and right both 5.
    request.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    request.parent = parent;
    request.menu = menu;
    request.instance = instance;
    request.param = param;
    return windowManager().create(request);
}

BOOL DestroyWindow(HWND hwnd) {
    return windowManager().destroy(hwnd);
}

BOOL IsWindow(HWND hwnd) {
    Window* window = windowManager().get(hwnd);
    // A window being torn down stays in the tree while it hears WM_DESTROY, so the destroying flag
    // makes this answer false for it.
    return window && !window->destroying;
}

BOOL ShowWindow(HWND hwnd, int command) {
    if (!lookUp(hwnd))
        return FALSE;
    // show answers the earlier visibility, so FALSE here can also mean the window was hidden
    // before the call.
    return windowManager().show(hwnd, command);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!lookUp(hwnd))
        return FALSE;
    return windowManager().move(hwnd, RECT{x, y, x + std::max(0, width), y + std::max(0, height)},
                                repaint != FALSE);
}

// In a dialog that scrolls, the part of its contents that shows: its top is how far it is scrolled, so
// painting it fills what the user sees.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = lookUp(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = window->clientRect();
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* window = lookUp(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = windowManager().tree().screenRect(*window);
    return TRUE;
}

namespace {
// Moves a point by the window's client origin: +1 from client to screen, -1 back.
BOOL shiftByClientOrigin(HWND hwnd, POINT* point, int direction) {
    Window* window = lookUp(hwnd);
    if (!window || !point)
        return FALSE;
    POINT origin = windowManager().tree().clientOrigin(*window);
    // With origin (40, 60), client point (5, 5) becomes screen (45, 65), and direction -1 takes it
    // back.
    point->x += direction * origin.x;
    point->y += direction * origin.y;
    return TRUE;
}
} // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    return shiftByClientOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    return shiftByClientOrigin(hwnd, point, -1);
}

// The text goes through the window's procedure, so a control can keep its own.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!lookUp(hwnd))
        return FALSE;
    // The procedure's answer to WM_SETTEXT is the result, so one that returns 0 makes this FALSE.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (!lookUp(hwnd) || !buffer || size <= 0)
        return 0;
    // The buffer starts empty so a procedure that writes nothing still leaves a terminated string;
    // size goes along as the WM_GETTEXT capacity.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!lookUp(hwnd))
        return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG GetWindowLongW(HWND hwnd, int index) {
    Window* window = lookUp(hwnd);
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWL_ID:
        return static_cast<LONG>(window->id);
    case GWL_USERDATA:
        return window->userData;
    }
    // Any other index is a byte offset into the class's extra bytes and needs room for a whole
    // LONG: with 8 extra bytes, index 4 reads bytes 4 to 7 and index 5 fails.
    if (index < 0 || static_cast<size_t>(index) + kLongSize > window->extraBytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG value;
    // memcpy reads the value, since the offset need not be aligned for a LONG.
    std::memcpy(&value, window->extraBytes.data() + index, kLongSize);
    return value;
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    Window* window = lookUp(hwnd);
    if (!window)
        return 0;
    // The previous value is read through the getter first, which also sets ERROR_INVALID_INDEX for
    // a bad offset before the write below is refused.
    LONG previous = GetWindowLongW(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        // A new style can add or drop the frame and caption, so the non-client area is marked to
        // be drawn again.
        windowManager().markNonClient(hwnd);
        return previous;
    case GWL_EXSTYLE:
        // The caption's OK button comes and goes with its style bit.
        window->exStyle = static_cast<DWORD>(value);
        windowManager().markNonClient(hwnd);
        return previous;
    case GWL_ID:
        // Going through DWORD keeps a negative LONG as its 32-bit pattern instead of
        // sign-extending it into the id.
        window->id = static_cast<UINT_PTR>(static_cast<DWORD>(value));
        return previous;
    case GWL_USERDATA:
        window->userData = value;
        return previous;
    }
    if (index < 0 || static_cast<size_t>(index) + kLongSize > window->extraBytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    std::memcpy(window->extraBytes.data() + index, &value, kLongSize);
    return previous;
}

// Answers whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = lookUp(hwnd);
    if (!window)
        return FALSE;
    bool wasDisabled = !window->isEnabled();
    // Nothing changes when the state already matches: disabling a disabled window returns TRUE and
    // sends no WM_ENABLE.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        // While the focus is inside the window, its dialog is first asked to move the focus on; if
        // the focus still lies inside, it is dropped.
        windowManager().focusCannotStay(hwnd);
        auto& activation = windowManager().activation();
        if (windowManager().tree().isWithin(activation.focus(), hwnd))
            activation.setFocus(nullptr);
    }
    // WM_ENABLE is sent only after the style has changed, so the procedure sees the new state.
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* window = windowManager().get(hwnd);
    return window && window->isEnabled();
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* window = windowManager().get(hwnd);
    // Visibility comes from the tree rather than from the WS_VISIBLE bit alone.
    return window && windowManager().tree().isVisible(*window);
}

// A child's parent, or a top-level window's owner.
HWND GetParent(HWND hwnd) {
    Window* window = lookUp(hwnd);
    if (!window)
        return nullptr;
    return window->isChild() ? window->parent : window->owner;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    auto& manager = windowManager();
    // An unknown class name leaves windowClass null, which no local window has, so the search
    // falls through to other copies.
    const platform::WindowClass* windowClass = className ? manager.classes().find(className) : nullptr;
    for (HWND hwnd : manager.tree().topLevels()) {
        Window* window = manager.get(hwnd);
        // Windows being destroyed are skipped; a null class name or title matches any window.
        if (!window || window->destroying || (className && window->windowClass != windowClass))
            continue;
        if (windowName && window->text != windowName)
            continue;
        return hwnd;
    }
    // Not here: perhaps another copy of the program has it.
    if (className && IS_INTRESOURCE(className))
        return nullptr;
    // Only string class names are looked up in other copies; the found window gets a local handle
    // from remoteWindow.
    if (!platform::instanceChannel().find(platform::toUtf8(className), platform::toUtf8(windowName),
                                          windowName))
        return nullptr;
    // remoteWindow builds a new window each time, so repeated finds of the same remote window
    // return different handles.
    return manager.remoteWindow(className, windowName);
}
