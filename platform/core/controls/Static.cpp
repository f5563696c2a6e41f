/*
 * The static procedure. Stylus messages go to the parent first, so a static never handles a tap
 * itself. Text statics draw their window text with DrawTextW in the alignment their style names.
 * SS_BITMAP statics draw a bitmap held in ControlState, set by STM_SETIMAGE or loaded at creation
 * from "#number" text, and take its size. Only the loaded bitmap, kept as ownImage, is deleted at
 * WM_NCDESTROY.
 */
#include "Static.h"

#include "ControlLook.h"
#include "ControlMessages.h"
#include "ControlState.h"
#include "window/WindowManager.h"

namespace platform {
namespace {

constexpr char16_t kResourcePrefix = u'#';

UINT typeOf(HWND hwnd) {
    // The style is read afresh each time, so the kind is decided by the style at that moment.
    return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & SS_TYPEMASK;
}

// "#123" -> 123; 0 for anything else.
WORD resourceNumber(const std::u16string& text) {
    // "#", "#0", "#12a" and "#70000" all give 0, and 0 loads nothing.
    if (text.size() < 2 || text[0] != kResourcePrefix)
        return 0;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 0;
        value = value * 10 + static_cast<uint32_t>(text[i] - u'0');
        // Checked after each digit so the value never grows past 16 bits plus one digit; "#65536"
        // gives 0.
        if (value > 0xFFFF)
            return 0;
    }
    return static_cast<WORD>(value);
}

// The control takes the picture's size, keeping its place.
void fitToImage(HWND hwnd, HBITMAP image) {
    BITMAP info{};
    Window* window = windowManager().get(hwnd);
    if (!window || !image || !GetObjectW(image, sizeof info, &info))
        return;
    // Only the size changes, to the bitmap's width and height; the left and top are kept.
    MoveWindow(hwnd, window->rect.left, window->rect.top, info.bmWidth, info.bmHeight, TRUE);
}

HBITMAP setImage(HWND hwnd, HBITMAP image) {
    ControlState& state = controlState(hwnd);
    // The previous bitmap goes back to the caller, as STM_SETIMAGE returns it; a null image leaves
    // the size as it is, since fitToImage skips it.
    HBITMAP previous = state.image;
    state.image = image;
    fitToImage(hwnd, image);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

void loadTemplateImage(HWND hwnd, const Window& window) {
    WORD id = resourceNumber(window.text);
    if (!id)
        return;
    HBITMAP image = LoadBitmapW(window.instance, MAKEINTRESOURCEW(id));
    // Recorded before it is shown, so WM_NCDESTROY deletes it even after a program puts up its own
    // bitmap.
    controlState(hwnd).ownImage = image;
    setImage(hwnd, image);
}

void paintImage(HDC dc, HBITMAP image) {
    BITMAP info{};
    if (!image || !GetObjectW(image, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image);
    // Nothing is copied when the bitmap cannot be selected into the memory DC.
    if (old)
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void paintText(HDC dc, const Window& window) {
    // Wrapped lines; any type other than SS_CENTER or SS_RIGHT draws left-aligned.
    UINT format = DT_WORDBREAK;
    UINT type = window.style & SS_TYPEMASK;
    if (type == SS_CENTER)
        format |= DT_CENTER;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT;
    if (window.style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    HGDIOBJ old =
        prepareText(dc, controlFont(window.handle), window.isEnabled() ? kTextColour : kGreyTextColour);
    RECT area = window.clientRect();
    DrawTextW(dc, window.text.c_str(), -1, &area, format);
    SelectObject(dc, old);
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    Window* window = windowManager().get(hwnd);
    if (dc && window) {
        // The face colour is filled first for both kinds.
        fillSolid(dc, window->clientRect(), kFaceColour);
        if (typeOf(hwnd) == SS_BITMAP)
            paintImage(dc, controlState(hwnd).image);
        else
            paintText(dc, *window);
    }
    EndPaint(hwnd, &paint);
}

} // namespace

LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taps and moves go to the parent and count as handled, before any state is made.
    if (passStylusToParent(hwnd, message, wParam, lParam))
        return 0;
    ControlState& state = controlState(hwnd);
    switch (message) {
    case WM_CREATE:
        if (Window* window = windowManager().get(hwnd); window && typeOf(hwnd) == SS_BITMAP)
            loadTemplateImage(hwnd, *window);
        return 0;
    case STM_SETIMAGE:
        // Only IMAGE_BITMAP is kept; other kinds return 0 and change nothing.
        if (wParam != IMAGE_BITMAP)
            return 0;
        return reinterpret_cast<LRESULT>(setImage(hwnd, reinterpret_cast<HBITMAP>(lParam)));
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state.image) : 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC; // a label or a picture: the focus passes it by
    case WM_NCDESTROY:
        // Deleted before commonControlMessage forgets the state that holds it.
        if (state.ownImage)
            DeleteObject(state.ownImage);
        return commonControlMessage(hwnd, message, wParam, lParam);
    default:
        return commonControlMessage(hwnd, message, wParam, lParam);
    }
}

} // namespace platform
