/*
 * Measures and draws a pop-up menu. layout gives every item, separators included, a rectangle in
 * one column. The column fits the widest label plus the check column and a right gap, and adds the
 * arrow column when any item opens a sub-menu. paint fills and frames the whole pop-up, then draws
 * each item in its rectangle, highlighted when it is the selected one.
 */
#include "PopupMenuView.h"

#include "MenuDrawing.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kFrame = 1;
constexpr int kItemPaddingY = 4;
constexpr int kSeparatorHeight = 7;
constexpr int kCheckColumn = 16;
constexpr int kTextRightGap = 8;
constexpr int kArrowColumn = 12;
constexpr int kMinWidth = 80;
// The check mark: a short stroke down to the bottom point, a long one up to the right.
constexpr int kCheckLeft = 4;
constexpr int kCheckBottom = 3;
constexpr int kCheckShortStroke = 3;
constexpr int kCheckLongStroke = 6;
constexpr int kArrowHalfHeight = 4;

} // namespace

PopupLayout PopupMenuView::layout(HDC dc, const Menu& menu) {
    PopupLayout result;
    // One height serves every entry: the measure of an empty label plus padding above and below.
    int lineHeight = labelSize(dc, u"").cy + 2 * kItemPaddingY;
    int textWidth = 0;
    bool anyPopup = false;
    for (const MenuItem& item : menu.items) {
        if (item.separator)
            continue;
        textWidth = std::max<int>(textWidth, labelSize(dc, item.text).cx);
        anyPopup = anyPopup || item.popup;
    }
    // Example: a widest label of 50 plus a sub-menu entry gives 16 + 50 + 8 + 12 = 86, above the
    // 80 minimum. With the frame the pop-up is 88 wide.
    int width = std::max(kMinWidth, kCheckColumn + textWidth + kTextRightGap + (anyPopup ? kArrowColumn : 0));
    int y = kFrame;
    for (const MenuItem& item : menu.items) {
        int height = item.separator ? kSeparatorHeight : lineHeight;
        result.items.push_back(RECT{kFrame, y, kFrame + width, y + height});
        y += height;
    }
    // Example: with a line height of 24, two entries and a separator give a height of 1 + 24 + 7 +
    // 24 + 1 = 57.
    result.size = SIZE{width + 2 * kFrame, y + kFrame};
    return result;
}

void PopupMenuView::paint(HDC dc, const Menu& menu, const PopupLayout& layout, int selected) {
    RECT whole{0, 0, layout.size.cx, layout.size.cy};
    fillSolid(dc, whole, kMenuBackground);
    frameSolid(dc, whole, kMenuFrame);
    // Only items that have both a menu entry and a rectangle are drawn.
    size_t count = std::min(menu.items.size(), layout.items.size());
    for (size_t i = 0; i < count; ++i)
        paintItem(dc, menu.items[i], layout.items[i], static_cast<int>(i) == selected);
}

void PopupMenuView::paintItem(HDC dc, const MenuItem& item, const RECT& rect, bool selected) {
    if (item.separator) {
        int middle = (rect.top + rect.bottom) / 2;
        // A one-pixel line across the middle, inset 2 pixels on each side.
        fillSolid(dc, RECT{rect.left + 2, middle, rect.right - 2, middle + 1}, kMenuSeparator);
        return;
    }
    bool available = item.selectable();
    COLORREF colour = available ? kMenuText : kMenuGreyText;
    if (selected) {
        fillSolid(dc, rect, kMenuHighlight);
        // A greyed entry under the selection is drawn in a lighter grey on the dark blue.
        colour = available ? kMenuHighlightText : kMenuHighlightGreyText;
    }
    if (item.state & MF_CHECKED)
        paintCheck(dc, rect, colour);
    if (item.popup)
        paintArrow(dc, rect, colour);
    // The width already leaves room for the arrow after the longest text.
    RECT text{rect.left + kCheckColumn, rect.top, rect.right, rect.bottom};
    drawLabel(dc, item.text, text, DT_LEFT, colour);
}

void PopupMenuView::paintCheck(HDC dc, const RECT& rect, COLORREF colour) {
    int x = rect.left + kCheckLeft;
    // The check's bottom point sits 3 pixels below the entry's middle and 4 pixels in from its
    // left.
    int y = (rect.top + rect.bottom) / 2 + kCheckBottom;
    // Two pixels thick: each stroke drawn twice, one pixel apart.
    for (int dy = 0; dy < 2; ++dy) {
        for (int i = 0; i <= kCheckShortStroke; ++i)
            SetPixel(dc, x - kCheckShortStroke + i, y - kCheckShortStroke + i - dy, colour);
        for (int i = 0; i <= kCheckLongStroke; ++i)
            SetPixel(dc, x + i, y - i - dy, colour);
    }
}

void PopupMenuView::paintArrow(HDC dc, const RECT& rect, COLORREF colour) {
    // A right-pointing triangle made of one-pixel columns 8, 6, 4 and 2 pixels tall, starting 9
    // pixels from the right edge.
    int x = rect.right - kArrowColumn + 3;
    int middle = (rect.top + rect.bottom) / 2;
    for (int i = 0; i < kArrowHalfHeight; ++i)
        fillSolid(dc, RECT{x + i, middle - kArrowHalfHeight + i, x + i + 1, middle + kArrowHalfHeight - i},
                  colour);
}

} // namespace platform
