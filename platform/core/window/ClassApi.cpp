// RegisterClassW, GetClassInfoW and UnregisterClassW.

#include "WindowManager.h"

using platform::windowManager;

ATOM RegisterClassW(const WNDCLASSW* wndClass) {
    if (!wndClass || !wndClass->lpfnWndProc || !wndClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A name that exists already keeps its class; the caller simply goes on using it.
    const platform::WindowClass* added = windowManager().classes().add(*wndClass);
    if (!added) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return added->atom;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wndClass) {
    // The instance is ignored: classes are looked up by name or atom across the whole process.
    const platform::WindowClass* found = windowManager().classes().find(className);
    if (!found || !wndClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *wndClass = found->fields;
    return TRUE;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    platform::WindowManager& manager = windowManager();
    const platform::WindowClass* found = manager.classes().find(className);
    // System classes cannot be unregistered; they answer as if they were unknown.
    if (!found || found->system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Every window in the paint order is checked, so a class that any of those windows still uses
    // stays registered.
    for (HWND hwnd : manager.tree().paintOrder()) {
        const platform::Window* window = manager.get(hwnd);
        if (window && window->windowClass == found) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    manager.classes().remove(found);
    return TRUE;
}
