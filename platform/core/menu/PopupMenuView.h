#pragma once
// Lays out and draws one pop-up menu: a framed white column of entries, a check column on the left,
// an arrow on the right of entries that open a sub-menu, thin lines for separators.

#include "Menu.h"
#include "platform/gdi.h"

#include <vector>

namespace platform {

struct PopupLayout {
    SIZE size{};
    std::vector<RECT> items; // in the pop-up's own coordinates, one per menu item
};

class PopupMenuView {
public:
    static PopupLayout layout(HDC dc, const Menu& menu);
    // selected: the highlighted item, or -1.
    static void paint(HDC dc, const Menu& menu, const PopupLayout& layout, int selected);

private:
    static void paintItem(HDC dc, const MenuItem& item, const RECT& rect, bool selected);
    static void paintCheck(HDC dc, const RECT& rect, COLORREF colour);
    static void paintArrow(HDC dc, const RECT& rect, COLORREF colour);
};

} // namespace platform
