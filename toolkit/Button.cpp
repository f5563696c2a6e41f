#include "toolkit/Button.h"

LRESULT Button::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Window::windowProc(hwnd, msg, wParam, lParam);
}

LRESULT Button::drawItem(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

bool Button::create(HWND owner, uint16_t commandId, int32_t, int32_t, int32_t, int32_t, LPCWSTR) {
    owner_ = owner;
    commandId_ = commandId;
    return false;
}
