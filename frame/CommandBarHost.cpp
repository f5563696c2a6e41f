/*
 * Makes the command-bar host window under the frame, places it, and passes its close, command and
 * pop-up messages straight to the frame, so the bar acts as if it sat in the frame.
 */
#include "frame/CommandBarHost.h"

CommandBarHost::CommandBarHost(HINSTANCE instance, HWND frameWindow, int x, int y, int width, int height) {
    if (!createWindow(instance, frameWindow))
        return;
    MoveWindow(handle(), x, y, width, height, FALSE);
    // Stored only once the window exists; a failed creation leaves it null.
    frameWindow_ = frameWindow;
}

LRESULT CommandBarHost::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
        return SendMessageW(frameWindow_, msg, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void CommandBarHost::preRegisterClass(WNDCLASS& wndClass) {
    wndClass.lpszClassName = kClassName;
}
