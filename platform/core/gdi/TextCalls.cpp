// Measuring and drawing text.

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "SizedFont.h"
#include "TextLayout.h"
#include "TextRenderer.h"

#include <algorithm>
#include <string>

using namespace platform;

namespace {

size_t textLength(LPCWSTR text, int length) {
    // A negative length means the text runs to its terminating zero.
    return length < 0 ? std::char_traits<char16_t>::length(text) : size_t(length);
}

int alignedX(const RECT& box, int width, UINT format) {
    if (format & DT_CENTER)
        return int((int64_t(box.left) + box.right - width) / 2);
    if (format & DT_RIGHT)
        return box.right - width;
    return box.left;
}

RECT normalised(const RECT& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

} // namespace

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int length, int maxExtent, LPINT fitCount, LPINT extents,
                           SIZE* size) {
    DeviceContext* dc = findDc(handle);
    // Unlike DrawTextW, a negative length is rejected here rather than read as zero-terminated.
    if (!dc || (!text && length != 0) || length < 0 || !size)
        return FALSE;
    FontObject* font = selectedFont(*dc);
    int width = 0;
    int fit = 0;
    for (int i = 0; i < length; ++i) {
        // With no font selected, every character measures zero wide.
        width += font ? font->face->advance(text[i]) : 0;
        // Without a count to fill, every partial extent is wanted; with one, those that fit.
        if (!fitCount || width <= maxExtent) {
            if (extents)
                extents[i] = width;
            if (width <= maxExtent)
                fit = i + 1;
        }
    }
    if (fitCount)
        *fitCount = fit;
    *size = {width, font ? font->face->height() : 0};
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int length, SIZE* size) {
    return GetTextExtentExPointW(handle, text, length, 0, nullptr, nullptr, size);
}

// Answers the text's height; with DT_VCENTER or DT_BOTTOM on a single line, the distance from the
// rectangle's top to the text's bottom. A rectangle given with its sides swapped (top below bottom) is taken
// with them in order, so the text shows between them.
int DrawTextW(HDC handle, LPCWSTR text, int length, LPRECT rect, UINT format) {
    DeviceContext* dc = findDc(handle);
    if (!dc || !text || !rect)
        return 0;
    FontObject* font = selectedFont(*dc);
    if (!font)
        return 0;
    SizedFont& face = *font->face;
    // The rectangle is clamped first and then ordered, so box always has non-negative width and
    // height for layout.
    const RECT box = normalised(clampedRect(rect->left, rect->top, rect->right, rect->bottom));
    const std::vector<TextLine> lines =
        layoutText(face, text, textLength(text, length), format, box.right - box.left);
    const int lineHeight = face.height();
    // The 64-bit product keeps the line count times the height from overflowing.
    const int64_t total = int64_t(lines.size()) * lineHeight;

    // Only right and bottom are written back and nothing is drawn; the answer is the fitted
    // height.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        const RECT fitted = clampedRect(box.left, box.top, int64_t(box.left) + widest, box.top + total);
        rect->right = fitted.right;
        rect->bottom = fitted.bottom;
        return int(fitted.bottom - fitted.top);
    }

    int64_t y = box.top;
    const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    // For example, box top 0, bottom 50 and line height 16 put the line at y = 17.
    if (placed)
        y = (format & DT_VCENTER) ? box.top + (int64_t(box.bottom) - box.top - lineHeight) / 2
                                  : int64_t(box.bottom) - lineHeight;
    for (const TextLine& line : lines) {
        const TextRun run{line.text.data(), line.text.size(), alignedX(box, line.width, format), int(y),
                          line.underlined};
        drawTextRun(*dc, *font, run, (format & DT_NOCLIP) ? nullptr : &box);
        y += lineHeight;
    }
    // With placed text this is where the last line ends: 17 + 16 = 33 in the example above.
    return int(placed ? y - box.top : total);
}

// Inter-character spacing is not supported: every character advances by its own width.
BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const INT*) {
    DeviceContext* dc = findDc(handle);
    if (!dc || (!text && length != 0))
        return FALSE;
    // The opaque fill happens even when there is no font or the text is empty.
    if ((options & ETO_OPAQUE) && rect)
        dc->fill(*rect, dc->backgroundColour);
    FontObject* font = selectedFont(*dc);
    if (!font || length == 0)
        return TRUE;
    // Clipping applies only when a rectangle is also given.
    const bool clipped = (options & ETO_CLIPPED) && rect;
    drawTextRun(*dc, *font, {text, length, x, y}, clipped ? rect : nullptr);
    return TRUE;
}

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int length) {
    // A negative length would become a huge UINT, so it is refused here.
    if (length < 0)
        return FALSE;
    return ExtTextOutW(handle, x, y, 0, nullptr, text, UINT(length), nullptr);
}
