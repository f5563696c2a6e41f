/*
 * Draws a screen off screen and copies it to the window. create attaches the view and makes two
 * memory contexts. The first is a back buffer the size of the client area, which paint and redraw
 * draw into. The second is a scratch context, into which source bitmaps are selected so they can
 * be copied. drawBitmap invalidates the rectangle it changes, and onPaint copies only the dirty
 * rectangle from the back buffer.
 */
#include "frame/BufferedView.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kDigitGap = 1; // empty pixel column between two digits
constexpr uint32_t kDecimalBase = 10;

uint16_t lowWord(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}

uint16_t highWord(uintptr_t value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}

} // namespace

BufferedView::~BufferedView() {
    if (scratchDC_) {
        // Putting back the bitmap the context started with releases any picture still selected
        // into it.
        SelectObject(scratchDC_, scratchFirstBitmap_);
        DeleteDC(scratchDC_);
    }
    // The back bitmap is deselected before it is deleted, since GDI cannot delete a bitmap that is
    // selected into a context.
    if (backDC_)
        SelectObject(backDC_, backFirstBitmap_);
    if (backBitmap_)
        DeleteObject(backBitmap_);
    if (backDC_)
        DeleteDC(backDC_);
    // The bitmap cache and the window's context go with the members and View's destructor.
}

void BufferedView::create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout) {
    HDC windowDC = attach(window, model);
    closed_ = 0;
    layout_ = layout;
    instance_ = instance;
    RECT client{};
    GetClientRect(window, &client);
    scratchDC_ = CreateCompatibleDC(windowDC);
    scratchFirstBitmap_ = static_cast<HBITMAP>(GetCurrentObject(scratchDC_, OBJ_BITMAP));
    backDC_ = CreateCompatibleDC(windowDC);
    // The bitmap is made compatible with the window's context rather than the memory one, so it
    // gets the screen's colour format instead of a monochrome one.
    backBitmap_ = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
    backFirstBitmap_ = static_cast<HBITMAP>(SelectObject(backDC_, backBitmap_));
}

void BufferedView::redraw(uint32_t flags, RedrawParam parameter) {
    // Flags of 0 mean "paint everything"; otherwise only the low word reaches paint, so 0x00010004
    // gives 4.
    const uint16_t paintFlags = flags == 0 ? kPaintAll : lowWord(flags);
    paint(backDC_, paintFlags, parameter);
}

LRESULT BufferedView::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A nonzero high word marks a notification or an accelerator rather than a menu choice; these
    // go to the default window procedure.
    if (highWord(wParam) != 0)
        return DefWindowProcW(window, message, wParam, lParam);
    const uint16_t id = lowWord(wParam);
    // Only the display-mode commands are acted on here; every other id with a zero high word is
    // answered with 0.
    if (std::ranges::find(kDisplayModeCommands, id) != std::end(kDisplayModeCommands)) {
        setDisplayMode(id);
        redraw(0, 0);
    }
    return 0;
}

LRESULT BufferedView::onPaint(HWND window, UINT, WPARAM, LPARAM) {
    PAINTSTRUCT ps{};
    HDC paintDC = BeginPaint(window, &ps);
    const RECT& dirty = ps.rcPaint;
    // Copies the same rectangle from the back buffer, so the window shows exactly what was last
    // drawn there.
    BitBlt(paintDC, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, backDC_,
           dirty.left, dirty.top, SRCCOPY);
    EndPaint(window, &ps);
    return 1;
}

LRESULT BufferedView::onLButtonDown(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT BufferedView::onTimer(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT BufferedView::onInitMenuPopup(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

BOOL BufferedView::mayClose(uint32_t) {
    return TRUE;
}

void BufferedView::drawBitmap(HDC destination, HDC source, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
    BitBlt(destination, x, y, width, height, source, 0, 0, SRCCOPY);
    RECT changed{x, y, x + width, y + height};
    // FALSE leaves the background unerased; the next WM_PAINT copies this rectangle from the back
    // buffer.
    InvalidateRect(window(), &changed, FALSE);
}

void BufferedView::paint(HDC, uint16_t, RedrawParam) {}

void BufferedView::setDisplayMode(uint16_t mode) {
    displayMode_ = mode;
}

void BufferedView::drawNumber(HDC destination, uint32_t value, const Bitmap* digits, int32_t x, int32_t y,
                              int32_t last) {
    // Draws from the rightmost position leftwards, one digit per pass, so last + 1 digits appear
    // with leading zeros and higher digits are dropped. For example, 42 with last 3 draws 0, 0, 4,
    // 2, each position a digit width plus one gap column apart.
    for (int32_t i = last; i >= 0; --i) {
        const Bitmap& digit = digits[value % kDecimalBase];
        value /= kDecimalBase;
        // The digit stays selected in the scratch context until releaseScratchPicture runs or the
        // view is destroyed.
        SelectObject(scratchDC_, digit.handle());
        int width = 0;
        int height = 0;
        digit.size(&width, &height);
        drawBitmap(destination, scratchDC_, x + i * (width + kDigitGap), y, width, height);
    }
}

BOOL BufferedView::paintBackground(HDC dc, const RECT& rect) {
    if (backgroundMode_ == TiledPicture) {
        tileBackground(dc, rect);
        return TRUE;
    }
    // Any mode other than the two known ones paints nothing but still answers TRUE.
    if (backgroundMode_ != SolidColour)
        return TRUE;
    HBRUSH brush = CreateSolidBrush(backgroundColour_);
    // A same-coloured pen of width zero makes Rectangle's outline match its fill.
    HPEN pen = CreatePen(PS_SOLID, 0, backgroundColour_);
    if (!pen) {
        DeleteObject(brush);
        return TRUE;
    }
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The previous pen and brush go back in before deletion, because GDI cannot delete objects
    // that are still selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return TRUE;
}

void BufferedView::tileBackground(HDC dc, const RECT& rect) {
    Bitmap* picture = bitmaps_.get(backgroundPicture_, BitmapCache::Load, instance_);
    if (!picture)
        return;
    int width = 0;
    int height = 0;
    picture->size(&width, &height);
    // A picture with a zero size would keep the loops below from ever advancing.
    if (width <= 0 || height <= 0)
        return;
    HGDIOBJ previous = SelectObject(scratchDC_, picture->handle());
    // Tiles start at the rectangle's top-left corner, and the last row and column may spill past
    // it. For example, 50-wide tiles over left 0 and right 120 are placed at 0, 50 and 100.
    for (int y = rect.top; y < rect.bottom; y += height)
        for (int x = rect.left; x < rect.right; x += width)
            BitBlt(dc, x, y, width, height, scratchDC_, 0, 0, SRCCOPY);
    // Puts back whatever bitmap the scratch context held before the tiling.
    SelectObject(scratchDC_, previous);
}

void BufferedView::setBackground(uint32_t mode, COLORREF colour) {
    backgroundMode_ = mode;
    backgroundColour_ = colour;
}

void BufferedView::releaseScratchPicture() {
    // Putting back the first bitmap releases any digit or picture left selected by drawNumber.
    if (scratchDC_)
        SelectObject(scratchDC_, scratchFirstBitmap_);
}
