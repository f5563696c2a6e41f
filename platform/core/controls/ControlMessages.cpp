/*
 * Shared control helpers. notifyParent tells a child's parent of a change through WM_COMMAND.
 * passStylusToParent hands stylus messages to the parent, with the point moved into the parent's
 * client coordinates. commonControlMessage is what control procedures fall back to; it keeps the
 * font in the handle-keyed ControlState and drops that state at WM_NCDESTROY.
 */
#include "ControlMessages.h"

#include "ControlState.h"
#include "window/WindowManager.h"

namespace platform {

void notifyParent(HWND control, WORD code) {
    Window* window = windowManager().get(control);
    // A top-level control has no parent to tell, so nothing is sent.
    if (!window || !window->isChild())
        return;
    SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code), reinterpret_cast<LPARAM>(control));
}

bool passStylusToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP && message != WM_LBUTTONDBLCLK &&
        message != WM_MOUSEMOVE)
        return false;
    Window* window = windowManager().get(control);
    // Still true without a parent, so the caller treats the message as handled and it goes
    // nowhere.
    if (!window || !window->isChild())
        return true;
    // The SHORT casts keep negative coordinates negative: a low word of 0xFFFB gives -5, not
    // 65531.
    POINT where{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ClientToScreen(control, &where);
    ScreenToClient(window->parent, &where);
    SendMessageW(window->parent, message, wParam, MAKELPARAM(where.x, where.y));
    return true;
}

HWND topLevelOf(HWND control) {
    return windowManager().tree().rootOf(control);
}

LRESULT commonControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        // The font is kept only in ControlState, and DefWindowProcW never sees it; a nonzero
        // lParam asks for a redraw.
        controlState(control).font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(controlState(control).font);
    case WM_SETTEXT: {
        LRESULT done = DefWindowProcW(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, FALSE);
        return done;
    }
    case WM_ENABLE:
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_NCDESTROY:
        forgetControlState(control);
        return 0;
    default:
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace platform
