// Update regions and painting.

#include "WindowManager.h"
#include "platform/gdi.h"

using platform::Window;
using platform::windowManager;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    auto& manager = windowManager();
    if (!hwnd) {
        for (HWND top : manager.tree().paintOrder())
            manager.invalidate(top, nullptr, erase != FALSE);
        return TRUE;
    }
    if (!manager.invalidate(hwnd, rect, erase != FALSE)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* window = windowManager().get(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect)
        window->update.remove(*rect);
    else
        window->update.clear();
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* window = windowManager().get(hwnd);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->update.bounds();
    return !window->update.empty();
}

// Paints at once, bypassing the queue and the frame pacing.
BOOL UpdateWindow(HWND hwnd) {
    Window* window = windowManager().get(hwnd);
    if (!window)
        return FALSE;
    if (!window->update.empty() && windowManager().tree().isVisible(*window))
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

// The paint takes the update region whole: it is validated here, before anything is drawn, so what
// the handler invalidates while painting asks for the next paint.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* window = windowManager().get(hwnd);
    if (!window || !paint) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    paint->rcPaint = window->update.bounds();
    bool erase = window->update.erase();
    window->update.clear();
    paint->hdc = windowManager().dcs().open(hwnd, false, paint->rcPaint);
    paint->fErase = erase;
    if (erase)
        paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}
