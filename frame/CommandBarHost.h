#pragma once
// A child window of the frame that carries the command bar on layouts that put the bar outside the
// frame's own client area. The bar's pop-ups, commands and close button reach the frame through it.

#include "toolkit/Window.h"

class CommandBarHost : public Window {
public:
    static constexpr LPCWSTR kClassName = u"HpcCmdBar";

    // Makes the host window under frameWindow and moves it to the given rectangle.
    CommandBarHost(HINSTANCE instance, HWND frameWindow, int x, int y, int width, int height);

    // WM_CLOSE, WM_COMMAND and WM_INITMENUPOPUP go on to the frame; the rest to the default.
    LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void preRegisterClass(WNDCLASS& wndClass) override;

    HWND frameWindow() const { return frameWindow_; }

private:
    HWND frameWindow_ = nullptr; // null until the host's own window exists
};
