/*
 * Keeps every menu in one process-wide handle table and looks menus up through it. Menus nest
 * through items whose popup handle names another table entry. Command lookup searches those links
 * depth first, and destruction walks the same links, removing each sub-menu from the table. Both
 * walks stop at kMaxDepth, so a menu reachable from itself ends instead of recursing without
 * bound. Lookup by position looks only at the top level.
 */
#include "Menu.h"

#include "HandleTable.h"

namespace platform {
namespace {

// Sub-menus nest; this is deeper than any menu a program builds, and stops a menu that
// contains itself from recursing for ever.
constexpr int kMaxDepth = 16;

HandleTable<Menu>& menuTable() {
    static HandleTable<Menu> table{HandleKind::Menu};
    return table;
}

// Depth first: a match inside an earlier sub-menu wins over a later item at this level, and
// separators never match.
MenuItem* findByCommand(HMENU handle, UINT id, int depth) {
    Menu* menu = menuOf(handle);
    if (!menu || depth > kMaxDepth)
        return nullptr;
    for (MenuItem& item : menu->items) {
        if (item.popup) {
            if (MenuItem* inner = findByCommand(item.popup, id, depth + 1))
                return inner;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

bool destroyTree(HMENU handle, int depth) {
    // Because each menu is removed before its sub-menus are visited, a menu reached a second time
    // is already gone and simply returns false.
    std::unique_ptr<Menu> menu = menuTable().remove(handle);
    if (!menu)
        return false;
    if (depth < kMaxDepth)
        for (MenuItem& item : menu->items)
            if (item.popup)
                destroyTree(item.popup, depth + 1);
    return true;
}

} // namespace

Menu* menuOf(HMENU handle) {
    return menuTable().get(handle);
}

HMENU addMenu() {
    return toHandle<HMENU>(menuTable().add(std::make_unique<Menu>()));
}

bool destroyMenu(HMENU handle) {
    return destroyTree(handle, 0);
}

MenuItem* findMenuItem(HMENU handle, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) {
        Menu* menu = menuOf(handle);
        // An out-of-range position gives null, and so does a huge UINT.
        if (!menu || item >= menu->items.size())
            return nullptr;
        return &menu->items[item];
    }
    return findByCommand(handle, item, 0);
}

std::u16string menuTextWithoutPrefixes(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '&' copies the character after it instead, so "&&" gives one '&' and "&File" gives
        // "File"; a lone '&' at the end is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace platform
