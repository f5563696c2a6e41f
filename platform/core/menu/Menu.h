#pragma once
// Menu objects behind HMENU handles: a list of items, each a command, a separator or a sub-menu that
// the menu owns. Items are found by command (depth first through the sub-menus) or by position.

#include "platform/menus.h"

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
    UINT id = 0;
    std::u16string text;
    UINT state = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED
    bool separator = false;
    HMENU popup = nullptr; // owned

    bool selectable() const { return !separator && (state & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct Menu {
    std::vector<MenuItem> items;
};

Menu* menuOf(HMENU handle);
HMENU addMenu();
// Frees the menu and every sub-menu it owns.
bool destroyMenu(HMENU handle);
// The item named by command (MF_BYCOMMAND, sub-menus searched too) or by position (MF_BYPOSITION).
MenuItem* findMenuItem(HMENU handle, UINT item, UINT flags);
// The text as it shows: '&' prefixes gone, "&&" left as one '&'.
std::u16string menuTextWithoutPrefixes(const std::u16string& text);

} // namespace platform
