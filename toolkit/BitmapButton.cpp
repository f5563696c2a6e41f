/*
 * Draws an owner-drawn button from four borrowed pictures, chosen by the disabled and pressed
 * states. The button's own WM_PAINT and any WM_DRAWITEM reaching it both end in drawItem: onPaint
 * builds a not-pressed DRAWITEMSTRUCT and sends it through windowProc, which Button routes to
 * drawItem. drawItem fills an off-screen buffer with the background colour, centres the picture in
 * it (optionally leaving out its key colour) and copies the buffer inside the optional push frame.
 * create stores flags and colour, makes the button, adds the owner-draw style and paints;
 * setBitmaps and setDisabled repaint at once.
 */
#include "toolkit/BitmapButton.h"

#include "toolkit/Bitmap.h"
#include "toolkit/DrawTransparent.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"

namespace {

// How far the picture stays inside a push-button frame.
constexpr int kFrameInset = 2;
// While pressed, the composed area shrinks by one more pixel on every side with the same centre: a
// 40-wide button composes 36 pixels from x 2 at rest and 34 pixels from x 3 pressed.
constexpr int kPressedFrameInset = 3;

} // namespace

LRESULT BitmapButton::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        return onPaint(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
        // The picture covers the whole button: erasing first would only flicker.
        return 1;
    case WM_COMMAND:
        // Returning here keeps the click from Button::windowProc, which would send it on to the
        // owner as a command.
        if (disabled_)
            return 0;
        break;
    default:
        break;
    }
    return Button::windowProc(hwnd, msg, wParam, lParam);
}

LRESULT BitmapButton::drawItem(HWND, UINT msg, WPARAM, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // Only this button's own button draw requests are drawn; anything else answers 0 so the caller
    // can tell it was not handled.
    if (msg != WM_DRAWITEM || !item || item->hwndItem != handle() || item->CtlType != ODT_BUTTON)
        return 0;

    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const Bitmap* picture =
        disabled_ ? (pressed ? disabledPressed_ : disabledPicture_) : (pressed ? pressed_ : normal_);
    RECT frame = item->rcItem;
    if (flags_ & kFlagPushFrame)
        DrawFrameControl(item->hDC, &frame, DFC_BUTTON,
                         pressed ? DFCS_BUTTONPUSH | DFCS_PUSHED : DFCS_BUTTONPUSH);
    // With no picture only the frame is drawn and the rest of the button keeps what was there, yet
    // the request still counts as handled.
    if (!picture || !picture->handle())
        return 1;

    const int inset = (flags_ & kFlagPushFrame) ? (pressed ? kPressedFrameInset : kFrameInset) : 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    picture->size(&pictureWidth, &pictureHeight);
    // rcItem's right and bottom serve as the full size, as the client rectangle that onPaint
    // passes starts at 0.
    const int width = item->rcItem.right - 2 * inset;
    const int height = item->rcItem.bottom - 2 * inset;

    // Composed off screen, so the button reaches the window in one transfer and never flickers.
    OffscreenBuffer buffer(item->hDC, width, height);
    MemoryDC pictureDC(item->hDC, picture->handle());
    {
        const RECT all{0, 0, width, height};
        GdiObject brush(CreateSolidBrush(background_));
        FillRect(buffer.handle(), &all, static_cast<HBRUSH>(brush.handle()));
    }
    // A picture larger than the button is centred and cut off on every side.
    const int x = (width - pictureWidth) / 2;
    // A smaller picture gets even margins: a 20-pixel picture in 36 pixels starts at 8, while a
    // 40-pixel one starts at -2 and loses 2 on each side.
    const int y = (height - pictureHeight) / 2;
    if (flags_ & kFlagTransparent)
        drawTransparent(buffer.handle(), pictureDC.handle(), x, y, pictureWidth, pictureHeight, 0, 0);
    else
        BitBlt(buffer.handle(), x, y, pictureWidth, pictureHeight, pictureDC.handle(), 0, 0, SRCCOPY);
    BitBlt(item->hDC, inset, inset, width, height, buffer.handle(), 0, 0, SRCCOPY);
    return 1;
}

LRESULT BitmapButton::onPaint(HWND hwnd, UINT, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    // A repaint always shows the button at rest; the pressed look comes from the platform's draw
    // requests while the stylus is down.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = commandId();
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = 0;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    item.itemData = 0;
    // Sent through windowProc rather than straight to drawItem, so an override sees it like any
    // draw request; itemState 0 selects the normal or the disabled picture.
    windowProc(hwnd, WM_DRAWITEM, commandId(), reinterpret_cast<LPARAM>(&item));
    EndPaint(hwnd, &paint);
    return 1;
}

bool BitmapButton::create(HWND owner, uint16_t commandId, int32_t x, int32_t y, int32_t width, int32_t height,
                          const Bitmap* normal, const Bitmap* pressed, const Bitmap* disabled,
                          const Bitmap* disabledPressed, uint16_t flags, COLORREF background) {
    background_ = background;
    flags_ = flags;
    // Flags and colour are stored before the window exists, so any draw during creation already
    // uses them.
    const bool made = Button::create(owner, commandId, x, y, width, height, nullptr);
    if (made) {
        // Button::create makes a plain push button; owner drawing is added to its style
        // afterwards.
        SetWindowLongW(handle(), GWL_STYLE, GetWindowLongW(handle(), GWL_STYLE) | BS_OWNERDRAW);
        setBitmaps(normal, pressed, disabled, disabledPressed);
        setDisabled(0);
        InvalidateRect(handle(), nullptr, FALSE);
        UpdateWindow(handle());
    }
    return made;
}

void BitmapButton::setBitmaps(const Bitmap* normal, const Bitmap* pressed, const Bitmap* disabled,
                              const Bitmap* disabledPressed) {
    normal_ = normal;
    pressed_ = pressed;
    disabledPicture_ = disabled;
    disabledPressed_ = disabledPressed;
    repaint();
}

void BitmapButton::setDisabled(uint8_t disabled) {
    // Setting the current state again does nothing and causes no repaint.
    if (disabled == disabled_)
        return;
    disabled_ = disabled;
    repaint();
}

void BitmapButton::repaint() {
    RECT client{};
    GetClientRect(handle(), &client);
    // Erasing is requested, but WM_ERASEBKGND is answered without erasing, so only the picture is
    // redrawn.
    InvalidateRect(handle(), &client, TRUE);
    UpdateWindow(handle());
}
