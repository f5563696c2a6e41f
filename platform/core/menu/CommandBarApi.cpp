// The command bar functions over the menu bar strip.

#include "Menu.h"
#include "MenuBar.h"

using platform::MenuBar;

HWND CommandBar_Create(HINSTANCE, HWND parent, int id) {
    return MenuBar::createCommandBar(parent, id);
}

BOOL CommandBar_InsertMenubar(HWND commandBar, HINSTANCE instance, WORD menuId, WORD button) {
    MenuBar* bar = MenuBar::of(commandBar);
    // Only a bar created as a command bar accepts a menu; a shell bar or an unknown window fails
    // with an invalid-handle error.
    if (!bar || bar->kind() != MenuBar::Kind::Command) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(menuId));
    const platform::Menu* content = platform::menuOf(menu);
    if (!content)
        return FALSE;
    // The bar takes ownership here, before any button exists; an earlier, different menu it held
    // is destroyed.
    bar->adoptMenu(menu);
    // Buttons are inserted from the given button index onward, one per pop-up item, in menu order.
    size_t position = button;
    for (size_t i = 0; i < content->items.size(); ++i) {
        const platform::MenuItem& item = content->items[i];
        // Top-level commands and separators get no button; only sub-menus appear on the bar.
        if (!item.popup)
            continue;
        MenuBar::Button shown;
        shown.text = item.text;
        shown.popup = item.popup;
        shown.popupIndex = static_cast<int>(i);
        shown.enabled = item.selectable();
        bar->insertButton(position++, shown);
    }
    return TRUE;
}

BOOL CommandBar_AddAdornments(HWND commandBar, DWORD, DWORD) {
    MenuBar* bar = MenuBar::of(commandBar);
    if (!bar || bar->kind() != MenuBar::Kind::Command) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bar->addCloseButton();
    return TRUE;
}

int CommandBar_Height(HWND commandBar) {
    RECT rect{};
    // The height is read from the window rectangle; a handle that is not a live bar, or whose
    // rectangle cannot be read, gives 0.
    if (!MenuBar::of(commandBar) || !GetWindowRect(commandBar, &rect))
        return 0;
    return rect.bottom - rect.top;
}

HMENU CommandBar_GetMenu(HWND commandBar, int) {
    MenuBar* bar = MenuBar::of(commandBar);
    return bar ? bar->menu() : nullptr;
}
