/*
 * Fonts and drawing helpers for the controls. Fonts are made on first request per face and size
 * and kept in a function-static map for the whole run; the measuring helpers select the font into
 * a memory DC made and deleted on each call, and the fill helpers make and delete a brush on each
 * call.
 */
#include "ControlLook.h"

#include "ControlState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace platform {
namespace {

constexpr int kDefaultPoints = 8;
constexpr const char16_t* kDefaultFace = u"MS Sans Serif";

constexpr int kCellPixelsPerEightPoints = 13;

// Points times 13 over 8, rounded to nearest: 8 gives (104 + 4) / 8 = 13, 9 gives 121 / 8 = 15.
int cellHeightOf(int points) {
    return (points * kCellPixelsPerEightPoints + 4) / 8;
}

} // namespace

HFONT dialogFont(const std::u16string& face, int points) {
    // Keyed on the points as asked, before clamping, so 0 and 1 are separate entries with the same
    // font; a font that failed to be made is not kept and is tried again next time.
    static std::map<std::pair<std::u16string, int>, HFONT> made;
    auto key = std::make_pair(face, points);
    if (auto found = made.find(key); found != made.end())
        return found->second;
    LOGFONTW logFont{};
    // A positive lfHeight asks for the cell height; sizes below 1 point become 1, a 2-pixel cell.
    logFont.lfHeight = cellHeightOf(std::max(1, points));
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters, so the zeroed last element ends the name.
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), logFont.lfFaceName);
    HFONT font = CreateFontIndirectW(&logFont);
    if (font)
        made.emplace(key, font);
    return font;
}

HFONT defaultDialogFont() {
    return dialogFont(kDefaultFace, kDefaultPoints);
}

HFONT controlFont(HWND hwnd) {
    HFONT font = controlState(hwnd).font;
    return font ? font : defaultDialogFont();
}

int textWidth(HFONT font, const char16_t* text, size_t count) {
    if (count == 0)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

int fontHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    // The height of one "M" serves as the font's line height.
    GetTextExtentPoint32W(dc, u"M", 1, &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cy;
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void frameSolid(HDC dc, const RECT& rect, COLORREF colour, int thickness) {
    // The edges overlap at the corners; a thickness past half the rectangle fills it whole.
    const RECT edges[] = {{rect.left, rect.top, rect.right, rect.top + thickness},
                          {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + thickness, rect.bottom},
                          {rect.right - thickness, rect.top, rect.right, rect.bottom}};
    for (const RECT& edge : edges)
        fillSolid(dc, edge, colour);
}

// Row by row: each row spans the chord of the circle through the row's middle.
void fillDisc(HDC dc, int left, int top, int size, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // For size 11, radius 5.5: row 0 has dy -5, half 2.29, and spans 3 to 8; row 5 has dy 0 and
    // spans 0 to 11.
    double radius = size / 2.0;
    for (int row = 0; row < size; ++row) {
        double dy = row + 0.5 - radius;
        double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        int from = static_cast<int>(std::lround(radius - half));
        int to = static_cast<int>(std::lround(radius + half));
        RECT span{left + from, top + row, left + to, top + row + 1};
        // Rows whose rounded chord is empty are skipped.
        if (to > from)
            FillRect(dc, &span, brush);
    }
    DeleteObject(brush);
}

HGDIOBJ prepareText(HDC dc, HFONT font, COLORREF colour) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // The font returned is for the caller to select back when done.
    return SelectObject(dc, font);
}

} // namespace platform
