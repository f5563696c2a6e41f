/*
 * Draws and measures menu labels through the GDI text calls. drawLabel paints single-line,
 * vertically centred text on a transparent background, leaving '&' prefixes for DrawTextW to
 * process. labelSize measures the text with the prefixes removed, so layout widths match what is
 * shown.
 */
#include "MenuDrawing.h"

#include "Menu.h"

namespace platform {

void drawLabel(HDC dc, const std::u16string& text, RECT rect, UINT align, COLORREF colour) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, align | DT_SINGLELINE | DT_VCENTER);
}

SIZE labelSize(HDC dc, const std::u16string& text) {
    std::u16string shown = menuTextWithoutPrefixes(text);
    SIZE size{};
    if (!shown.empty()) {
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        return size;
    }
    // An empty text still has the font's height.
    GetTextExtentPoint32W(dc, u" ", 1, &size);
    // The width is zeroed so that only the space's height remains.
    size.cx = 0;
    return size;
}

} // namespace platform
