/*
 * Serves SHCreateMenuBar for the built-in shell module. An RCDATA resource names a menu and lists
 * the bar's buttons. The menu is loaded and handed to a new shell bar, then each button is added
 * in template order. Each button gets its text, command and enabled state, and drop-down buttons
 * also get the sub-menu they open.
 */
#include "ShellMenuBar.h"

#include "Menu.h"
#include "MenuBar.h"
#include "platform/resources.h"
#include "process/BuiltinModules.h"
#include "resources/ResourceLookup.h"

#include <vector>

namespace platform {
namespace {

constexpr size_t kHeaderWords = 2;
// Seven words per button. The first (image) and sixth (reserved) are not read.
constexpr size_t kWordsPerButton = 7;
// A string of a button's text is at most this long.
constexpr int kMaxButtonText = 64;

struct TemplateButton {
    uint16_t command = 0;
    uint16_t state = 0;
    uint16_t style = 0;
    uint16_t textId = 0;
    uint16_t popupIndex = 0;
};

struct BarTemplate {
    uint16_t menuId = 0;
    std::vector<TemplateButton> buttons;
};

uint16_t wordAt(const uint8_t* data, size_t index) {
    // Reads a little-endian word at a word index. Callers check the bound first.
    return static_cast<uint16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}

// The template: the menu id, the number of buttons, then per button: image, command id, state, style,
// text id, a reserved word, pop-up index. False when the data is shorter than it says.
bool readTemplate(const ResourceEntry& entry, BarTemplate* out) {
    // An odd trailing byte is ignored.
    size_t words = entry.size / 2;
    if (words < kHeaderWords)
        return false;
    out->menuId = wordAt(entry.data, 0);
    size_t count = wordAt(entry.data, 1);
    // Checked before any button word is read, so every wordAt call stays within the data.
    if (words < kHeaderWords + count * kWordsPerButton)
        return false;
    for (size_t i = 0; i < count; ++i) {
        size_t at = kHeaderWords + i * kWordsPerButton;
        out->buttons.push_back(TemplateButton{wordAt(entry.data, at + 1), wordAt(entry.data, at + 2),
                                              wordAt(entry.data, at + 3), wordAt(entry.data, at + 4),
                                              wordAt(entry.data, at + 6)});
    }
    return true;
}

std::u16string buttonText(HINSTANCE instance, const TemplateButton& button, HMENU menu) {
    WCHAR text[kMaxButtonText];
    // LoadStringW writes at most 64 units, terminator included, so longer strings are cut short.
    if (LoadStringW(instance, button.textId, text, kMaxButtonText) > 0)
        return text;
    // Without its string the button shows the pop-up's own title.
    MenuItem* item = findMenuItem(menu, button.popupIndex, MF_BYPOSITION);
    return item ? item->text : std::u16string();
}

} // namespace

void registerShellModule() {
    registerBuiltinModule(kShellModuleName, {{u"SHCreateMenuBar", SHCreateMenuBar}});
}

} // namespace platform

using platform::MenuBar;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const platform::ResourceEntry* entry =
        platform::lookupResource(MAKEINTRESOURCEW(info->nToolBarId), RT_RCDATA);
    platform::BarTemplate layout;
    if (!entry || !platform::readTemplate(*entry, &layout)) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return FALSE;
    }
    // The menu comes from info->hInstRes, while the template is found through lookupResource
    // without an instance.
    HMENU menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(layout.menuId));
    if (!menu)
        return FALSE;
    HWND window = MenuBar::createShellBar(info->hwndParent);
    MenuBar* bar = MenuBar::of(window);
    if (!bar) {
        // Without a bar nothing holds the menu, so it is destroyed here.
        DestroyMenu(menu);
        return FALSE;
    }
    bar->adoptMenu(menu);
    for (const platform::TemplateButton& button : layout.buttons) {
        MenuBar::Button shown;
        shown.text = platform::buttonText(info->hInstRes, button, menu);
        shown.command = button.command;
        // Only drop-down buttons get a pop-up. Other buttons carry just their command.
        if (button.style & TBSTYLE_DROPDOWN) {
            shown.popup = GetSubMenu(menu, button.popupIndex);
            shown.popupIndex = button.popupIndex;
        }
        shown.enabled = (button.state & TBSTATE_ENABLED) != 0;
        // Appended at the end, which keeps the template's order.
        bar->insertButton(static_cast<size_t>(bar->buttonCount()), shown);
    }
    // hwndMB is written only on success.
    info->hwndMB = window;
    return TRUE;
}
