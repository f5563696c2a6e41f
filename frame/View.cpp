/*
 * Holds the window, the model and the window's device context, which attach takes and the
 * destructor releases. Each message handler defaults to DefWindowProcW. The default redraw ignores
 * its flags and parameter.
 */
#include "frame/View.h"

View::~View() {
    // A view that was never attached holds no context, so nothing is released.
    if (windowDC_)
        ReleaseDC(window_, windowDC_);
}

void View::redraw(uint32_t, RedrawParam) {
    // The rectangle is null, so the whole client area is invalidated; FALSE means the background
    // is not erased.
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT View::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onLButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onLButtonDblClk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onKeyDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onKeyUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onOtherMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT View::onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HDC View::attach(HWND window, Model* model) {
    // The context is kept from here until destruction, not taken afresh for each paint.
    window_ = window;
    model_ = model;
    windowDC_ = GetDC(window);
    return windowDC_;
}
