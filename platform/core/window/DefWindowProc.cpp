// The default answers to messages a window procedure does not take.

#include "WindowManager.h"
#include "platform/gdi.h"

#include <algorithm>

using platform::Window;
using platform::windowManager;

namespace {

LRESULT copyText(const Window& window, WPARAM size, LPARAM buffer) {
    auto out = reinterpret_cast<LPWSTR>(buffer);
    if (!out || size == 0)
        return 0;
    size_t count = std::min<size_t>(window.text.size(), size - 1);
    std::copy_n(window.text.data(), count, out);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

} // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowManager().get(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT: {
        // Validating is the least a paint must do, or the window would be painted for ever.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The paint DC is clipped to the update region, so filling the client area erases just that.
        HBRUSH brush = window->windowClass->fields.hbrBackground;
        if (!brush)
            return 0;
        RECT client = window->clientRect();
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCWSTR>(lParam);
        window->text = text ? text : u"";
        windowManager().markNonClient(hwnd);
        if (hwnd == windowManager().activation().active())
            windowManager().foregroundChanged();
        return TRUE;
    }
    case WM_GETTEXT:
        return copyText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_MOUSEWHEEL:
        return window->isChild() ? SendMessageW(window->parent, message, wParam, lParam) : 0;
    default:
        return 0;
    }
}
