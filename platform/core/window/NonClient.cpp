/*
 * Lays out and draws the frame and caption outside the client area: captionLayout places the
 * caption bar in the bottom rows of the top inset, with the close box at its right end and the OK
 * button to the close box's left, and paintNonClient fills the frame bands and then draws the
 * caption from that layout.
 */
#include "NonClient.h"

#include "platform/gdi.h"

namespace platform {
namespace {

constexpr COLORREF kFrameColour = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kActiveCaption = RGB(0x1C, 0x3C, 0x8C);
constexpr COLORREF kInactiveCaption = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kCaptionText = RGB(0xFF, 0xFF, 0xFF);
constexpr int kTitleIndent = 4;

// Each call creates its own brush and deletes it after the fill, so no brush is held between
// calls.
void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void drawText(HDC dc, const char16_t* text, RECT r, UINT format) {
    DrawTextW(dc, text, -1, &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

bool hasNonClientArea(const Window& window) {
    Insets insets = nonClientInsets(window.style);
    return insets.left || insets.top || insets.right || insets.bottom;
}

CaptionLayout captionLayout(const Window& window) {
    CaptionLayout layout;
    // WS_CAPTION combines two style bits, so the comparison asks for both; either one alone leaves
    // the layout empty.
    if ((window.style & WS_CAPTION) != WS_CAPTION)
        return layout;
    Insets insets = nonClientInsets(window.style);
    // The bar takes the last kCaptionHeight rows of the top inset, directly above the client area.
    int top = insets.top - kCaptionHeight;
    layout.bar = RECT{insets.left, top, window.width() - insets.right, insets.top};
    int right = layout.bar.right;
    if (window.style & WS_SYSMENU) {
        // Example: a bar ending at x=200 gets a close box from 176 to 200, and an OK button then
        // spans 146 to 176.
        layout.closeBox = RECT{right - CaptionLayout::kButtonWidth, top, right, insets.top};
        right = layout.closeBox.left;
    }
    if (window.exStyle & WS_EX_CAPTIONOKBTN)
        layout.okButton = RECT{right - CaptionLayout::kOkButtonWidth, top, right, insets.top};
    return layout;
}

void paintNonClient(HWND hwnd, const Window& window, bool active) {
    if (!hasNonClientArea(window))
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    RECT area = window.clientArea();
    RECT whole{0, 0, window.width(), window.height()};
    // Top and bottom bands span the full width, left and right bands only the client rows, so the
    // four cover the window outside the client area without overlapping.
    RECT bands[] = {{0, 0, whole.right, area.top},
                    {0, area.bottom, whole.right, whole.bottom},
                    {0, area.top, area.left, area.bottom},
                    {area.right, area.top, whole.right, area.bottom}};
    for (const RECT& band : bands)
        fill(dc, band, kFrameColour);
    CaptionLayout layout = captionLayout(window);
    // Drawn after the frame, the caption paints over part of the top band.
    if (layout.bar.right > layout.bar.left) {
        fill(dc, layout.bar, active ? kActiveCaption : kInactiveCaption);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kCaptionText);
        RECT title = layout.bar;
        title.left += kTitleIndent;
        drawText(dc, window.text.c_str(), title, DT_LEFT);
        if (layout.okButton.right > layout.okButton.left)
            drawText(dc, u"OK", layout.okButton, DT_CENTER);
        if (layout.closeBox.right > layout.closeBox.left)
            drawText(dc, u"\u00D7", layout.closeBox, DT_CENTER);
    }
    ReleaseDC(hwnd, dc);
}

} // namespace platform
