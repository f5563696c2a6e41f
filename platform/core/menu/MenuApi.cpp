// The menu functions of the API over the menu objects.

#include "Menu.h"
#include "MenuTemplate.h"
#include "MenuTracker.h"
#include "platform/resources.h"
#include "resources/ResourceLookup.h"

using platform::findMenuItem;
using platform::MenuItem;
using platform::menuOf;

namespace {

// All bits set; the state and ID queries return this on failure.
constexpr DWORD kNoItem = 0xFFFFFFFFu;
constexpr UINT kEnableBits = MF_GRAYED | MF_DISABLED;

// Shared by CreateMenu and CreatePopupMenu, which both make the same empty menu.
HMENU newMenu() {
    HMENU menu = platform::addMenu();
    if (!menu)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return menu;
}

// Changes some state bits of an item; answers the bits it had, or kNoItem.
DWORD changeState(HMENU menu, UINT item, UINT flags, UINT bits) {
    MenuItem* found = findMenuItem(menu, item, flags);
    // Separators have no state to change, so they fail like a missing item.
    if (!found || found->separator) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kNoItem;
    }
    DWORD previous = found->state & bits;
    // Only the bits in bits change, and they take their values from flags. For EnableMenuItem with
    // MF_GRAYED, an item in MF_CHECKED|MF_DISABLED becomes MF_CHECKED|MF_GRAYED, and MF_DISABLED
    // is returned.
    found->state = (found->state & ~bits) | (flags & bits);
    // Each change to a menu's state or contents is reported to the menu tracker.
    platform::menuTracker().menuChanged();
    return previous;
}

} // namespace

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
    const platform::ResourceEntry* entry = platform::lookupResource(name, RT_MENU);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    // The menu is built from the resource's bytes; a template that fails to parse gives null.
    HMENU menu = platform::menuFromTemplate(entry->data, entry->size);
    if (!menu)
        SetLastError(ERROR_INVALID_PARAMETER);
    return menu;
}

HMENU CreateMenu() {
    return newMenu();
}

HMENU CreatePopupMenu() {
    return newMenu();
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
    platform::Menu* target = menuOf(menu);
    if (!target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItem entry;
    // Only the enable and check bits are stored in state; the separator and pop-up flags become
    // their own fields.
    entry.state = flags & (kEnableBits | MF_CHECKED);
    entry.separator = (flags & MF_SEPARATOR) != 0;
    if (!entry.separator && text)
        entry.text = text;
    if (flags & MF_POPUP) {
        // With MF_POPUP the item parameter carries the sub-menu handle; otherwise it carries the
        // command ID.
        entry.popup = reinterpret_cast<HMENU>(item);
        // A menu cannot hold itself, nor a menu that does not exist.
        if (entry.popup == menu || !menuOf(entry.popup)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    } else {
        entry.id = static_cast<UINT>(item);
    }
    target->items.push_back(entry);
    platform::menuTracker().menuChanged();
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    if (!platform::destroyMenu(menu)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    // A negative position fails before it is cast to UINT.
    MenuItem* item = position < 0 ? nullptr : findMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return item ? item->popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    platform::Menu* target = menuOf(menu);
    if (!target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return static_cast<int>(target->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuItem* item = position < 0 ? nullptr : findMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // Sub-menu items have no command ID, so they also return kNoItem.
    if (!item || item->popup)
        return kNoItem;
    return item->id;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    return changeState(menu, item, flags, kEnableBits);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    return changeState(menu, item, flags, MF_CHECKED);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* found = findMenuItem(menu, item, flags);
    if (!found)
        return kNoItem;
    // The pop-up and separator kinds are not kept in state, so they are added back as flags.
    return found->state | (found->popup ? MF_POPUP : 0) | (found->separator ? MF_SEPARATOR : 0);
}
