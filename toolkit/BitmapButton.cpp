#include "toolkit/BitmapButton.h"

LRESULT BitmapButton::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Button::windowProc(hwnd, msg, wParam, lParam);
}

LRESULT BitmapButton::drawItem(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT BitmapButton::onPaint(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}

bool BitmapButton::create(HWND owner, uint16_t commandId, int32_t x, int32_t y, int32_t width, int32_t height,
                          const Bitmap* normal, const Bitmap* pressed, const Bitmap* disabled,
                          const Bitmap* disabledPressed, uint16_t flags, COLORREF background) {
    background_ = background;
    flags_ = flags;
    setBitmaps(normal, pressed, disabled, disabledPressed);
    return Button::create(owner, commandId, x, y, width, height, nullptr);
}

void BitmapButton::setBitmaps(const Bitmap* normal, const Bitmap* pressed, const Bitmap* disabled,
                              const Bitmap* disabledPressed) {
    normal_ = normal;
    pressed_ = pressed;
    disabledPicture_ = disabled;
    disabledPressed_ = disabledPressed;
}

void BitmapButton::setDisabled(uint8_t disabled) {
    disabled_ = disabled;
}
