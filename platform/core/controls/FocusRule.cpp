/*
 * Decides whether a control may take the focus, from its enabled state, its own and its parents'
 * visible style, and its WM_GETDLGCODE answer.
 */
#include "FocusRule.h"

#include "DialogCode.h"
#include "platform/dialogs.h"
#include "window/WindowManager.h"

namespace platform {

bool canTakeFocus(HWND control) {
    WindowManager& manager = windowManager();
    Window* window = manager.get(control);
    if (!window || !window->isEnabled())
        return false;
    // The walk stops at the first window that is not a child, so the top-level window is not
    // checked.
    for (Window* w = window; w && w->isChild(); w = manager.get(w->parent))
        if (!w->hasVisibleStyle())
            return false;
    return !(dialogCodeOf(control) & DLGC_STATIC);
}

bool isTabStop(HWND control) {
    Window* window = windowManager().get(control);
    return window && (window->style & WS_TABSTOP) && canTakeFocus(control);
}

} // namespace platform
