/*
 * Runs the menu that opens from a bar button. menuTracker() returns one tracker kept as a
 * function-local static. It holds a stack of Level entries, one per open pop-up window, with the
 * bar pop-up at index 0 and each sub-menu after its parent. track opens the first level and pumps
 * messages: keys and stylus input go to the on* handlers, which change the stack through
 * openBarPopup, openSubMenu and closeFrom and end the loop through done_. Pop-up windows paint by
 * calling back into the same tracker, reading the levels_ the handlers keep.
 */
#include "MenuTracker.h"

#include "DeviceProfile.h"
#include "MenuBar.h"
#include "window/RectOps.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

// The class is registered again each time track starts, and popupProcedure serves every window of
// it.
constexpr const char16_t* kPopupClassName = u"MenuPopup";
// A sub-menu overlaps its parent a little, so the two read as one.
constexpr int kSubMenuOverlap = 3;

} // namespace

MenuTracker& menuTracker() {
    static MenuTracker tracker;
    return tracker;
}

void MenuTracker::track(HWND bar, int button) {
    MenuBar* owner = MenuBar::of(bar);
    // A call while a menu is open returns at once, as does a handle that is not a menu bar. Such a
    // call can come from a message dispatched by the loop.
    if (tracking_ || !owner)
        return;
    tracking_ = true;
    done_ = false;
    // The tap that opened the menu is still down, so dragging over the pop-up selects entries
    // without a new press.
    stylusDown_ = true;
    bar_ = bar;
    served_ = owner->servedWindow();
    chosen_.reset();
    registerPopupClass();
    if (openBarPopup(button, false)) {
        MSG msg;
        // The loop ends when an entry is chosen or the menu is dismissed, when no pop-up remains,
        // or when the bar, a shown menu or a pop-up window no longer exists.
        while (!done_ && !levels_.empty() && stillValid()) {
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                // The loop that waits below this one must see the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (handleInput(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    closeFrom(0);
    if (MenuBar* still = MenuBar::of(bar_))
        still->setOpenButton(-1);
    // The fields are copied out and cleared before the command is sent, so a command handler that
    // calls track again finds the tracker idle.
    HWND served = served_;
    std::optional<UINT> chosen = chosen_;
    tracking_ = false;
    bar_ = nullptr;
    served_ = nullptr;
    button_ = -1;
    chosen_.reset();
    // Only now, with every pop-up gone, so the command may open a dialog or even close the program.
    if (chosen)
        SendMessageW(served, WM_COMMAND, MAKEWPARAM(*chosen, 0), 0);
}

// Screen rectangles come from offsetting each layout rectangle by the pop-up's position. An
// out-of-range level or a deleted menu gives an empty list. Items beyond the layout's count are
// left out.
std::vector<MenuTracker::ShownItem> MenuTracker::shownItems(int level) const {
    std::vector<ShownItem> out;
    if (level < 0 || level >= depth())
        return out;
    const Level& shown = levels_[static_cast<size_t>(level)];
    const Menu* menu = menuOf(shown.menu);
    if (!menu)
        return out;
    for (size_t i = 0; i < menu->items.size() && i < shown.layout.items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        out.push_back(ShownItem{
            item.text, rectOffset(shown.layout.items[i], shown.screen.left, shown.screen.top), item.separator,
            item.selectable(), (item.state & MF_CHECKED) != 0, item.popup != nullptr});
    }
    return out;
}

// This only repaints. Layouts are kept, so an open pop-up keeps its size and rectangles.
void MenuTracker::menuChanged() {
    for (const Level& level : levels_)
        InvalidateRect(level.window, nullptr, FALSE);
}

void MenuTracker::barGone(HWND bar) {
    if (!tracking_ || bar != bar_)
        return;
    done_ = true;
    // Wakes the loop, which may be waiting for input that will now never come.
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

bool MenuTracker::openBarPopup(int button, bool selectFirst) {
    // Any open pop-up, sub-menus included, closes first, so at most one bar pop-up is open at a
    // time.
    closeFrom(0);
    MenuBar* bar = MenuBar::of(bar_);
    if (!bar || button < 0 || button >= bar->buttonCount())
        return false;
    MenuBar::Button shown = bar->button(button);
    if (!shown.popup || !shown.enabled)
        return false;
    button_ = button;
    bar->setOpenButton(button);
    return openLevel(shown.popup, shown.popupIndex, bar->buttonScreenRect(button), false, selectFirst);
}

bool MenuTracker::openSubMenu(size_t parent, int item, bool selectFirst) {
    const MenuItem* entry = itemOf(parent, item);
    if (!entry || !entry->popup)
        return false;
    // The parent entry stays highlighted while its sub-menu shows.
    select(parent, item);
    const Level& from = levels_[parent];
    RECT anchor = rectOffset(from.layout.items[static_cast<size_t>(item)], from.screen.left, from.screen.top);
    return openLevel(entry->popup, item, anchor, true, selectFirst);
}

// A bar pop-up stands on its button (above the shell bar, below the command bar); a sub-menu stands
// beside its entry, to the right when there is room. Both stay on the screen and off the shell bar.
bool MenuTracker::openLevel(HMENU menu, int indexInParent, const RECT& anchor, bool besideAnchor,
                            bool selectFirst) {
    // The served window may change the menu in WM_INITMENUPOPUP. The menu is therefore read and
    // laid out only after this returns, and stillValid is checked again in case the handler
    // destroyed the bar or a menu.
    SendMessageW(served_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, FALSE));
    const Menu* content = menuOf(menu);
    if (!content || !stillValid())
        return false;
    // A screen DC measures the text, since the pop-up window does not exist yet.
    HDC dc = GetDC(nullptr);
    PopupLayout layout = PopupMenuView::layout(dc, *content);
    ReleaseDC(nullptr, dc);

    const LONG width = layout.size.cx, height = layout.size.cy;
    const LONG screenWidth = deviceProfile().width;
    LONG x = anchor.left, y = 0;
    if (besideAnchor) {
        // The side with more room, so on a narrow screen the sub-menu hides as little as it can.
        bool roomRight = anchor.right + width <= screenWidth;
        // Example: on a 240-wide screen, take an entry spanning 100..200 and a sub-menu 90 wide.
        // There is no room on the right (290 > 240), and the right side's 40 is less than the left
        // side's 100. So the sub-menu goes left, at x = 100 - 90 + 3 = 13.
        bool rightIsWider = screenWidth - anchor.right >= anchor.left;
        x = roomRight || rightIsWider ? anchor.right - kSubMenuOverlap
                                      : anchor.left - width + kSubMenuOverlap;
        y = anchor.top - 1;
    } else {
        MenuBar* bar = MenuBar::of(bar_);
        y = bar && bar->opensUpward() ? anchor.top - height : anchor.bottom;
    }
    // Clamped to the screen. A pop-up wider than the screen starts at x = 0 and its right part
    // runs off.
    x = std::max<LONG>(0, std::min(x, screenWidth - width));
    // The bottom limit comes from lowestRow. A pop-up taller than the room above that limit starts
    // at y = 0.
    y = std::max<LONG>(0, std::min(y, lowestRow() - height));

    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClassName, nullptr, WS_POPUP, x, y,
                                  width, height, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    // The level is pushed before any selection is made, since moveSelection works on the innermost
    // level.
    levels_.push_back(Level{menu, window, RECT{x, y, x + width, y + height}, std::move(layout), -1});
    ShowWindow(window, SW_SHOWNA);
    if (selectFirst)
        moveSelection(1);
    return true;
}

void MenuTracker::closeFrom(size_t level) {
    // Each level is popped before its window is destroyed. Paint messages raised during
    // destruction therefore find no level and draw nothing.
    while (levels_.size() > level) {
        HWND window = levels_.back().window;
        levels_.pop_back();
        DestroyWindow(window);
    }
    // The pop-up that is now innermost draws again. closeFrom(0) repaints nothing.
    if (level > 0 && level <= levels_.size())
        InvalidateRect(levels_[level - 1].window, nullptr, FALSE);
}

// Checked on every turn of the loop, because dispatched messages may destroy the bar, a menu or a
// pop-up window.
bool MenuTracker::stillValid() const {
    if (!MenuBar::of(bar_))
        return false;
    for (const Level& level : levels_)
        if (!menuOf(level.menu) || !windowManager().get(level.window))
            return false;
    return true;
}

// Input is taken by message type, not by target window, so keys and taps meant for any window go
// to the menu while it is open. Key-ups, characters and double taps are swallowed.
bool MenuTracker::handleInput(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
        onKey(msg.wParam);
        return true;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDBLCLK:
        return true;
    case WM_LBUTTONDOWN:
        onStylusDown(msg.pt);
        return true;
    case WM_MOUSEMOVE:
        onStylusMove(msg.pt);
        return true;
    case WM_LBUTTONUP:
        onStylusUp(msg.pt);
        return true;
    default:
        return false;
    }
}

void MenuTracker::onKey(WPARAM key) {
    // The loop runs only while levels_ is non-empty, so inner is a valid index here.
    size_t inner = levels_.size() - 1;
    int selected = levels_[inner].selected;
    switch (key) {
    case VK_UP:
        moveSelection(-1);
        return;
    case VK_DOWN:
        moveSelection(1);
        return;
    // On an entry that opens a sub-menu, Right opens it with its first entry selected. Otherwise
    // the next bar button that has a pop-up opens.
    case VK_RIGHT: {
        const MenuItem* item = itemOf(inner, selected);
        if (item && item->popup && item->selectable())
            activate(inner, selected, true);
        else
            switchButton(1);
        return;
    }
    case VK_LEFT:
        if (levels_.size() > 1)
            closeFrom(inner);
        else
            switchButton(-1);
        return;
    case VK_RETURN:
        if (selected >= 0)
            activate(inner, selected, true);
        return;
    case VK_ESCAPE:
        if (levels_.size() > 1)
            closeFrom(inner);
        else
            done_ = true;
        return;
    default:
        return;
    }
}

void MenuTracker::onStylusDown(POINT screen) {
    stylusDown_ = true;
    int level = levelAt(screen);
    if (level >= 0) {
        size_t at = static_cast<size_t>(level);
        int item = itemAt(at, screen);
        // A tap on a different entry closes the deeper pop-ups. A tap on the already selected
        // entry keeps its open sub-menu.
        if (item != levels_[at].selected)
            closeFrom(at + 1);
        select(at, item);
        return;
    }
    MenuBar* bar = MenuBar::of(bar_);
    int button = bar ? bar->buttonAt(screen) : -1;
    // Another enabled button with a pop-up swaps the open bar pop-up for that button's.
    if (button >= 0 && button != button_ && bar->button(button).popup && bar->button(button).enabled) {
        openBarPopup(button, false);
        return;
    }
    // The open button again, or anywhere outside the menu: the tap closes the menu and goes no further.
    done_ = true;
}

void MenuTracker::onStylusMove(POINT screen) {
    // Without the stylus down, movement is ignored, so hovering selects nothing.
    int level = stylusDown_ ? levelAt(screen) : -1;
    if (level < 0)
        return;
    size_t at = static_cast<size_t>(level);
    int item = itemAt(at, screen);
    if (item == levels_[at].selected)
        return;
    // Dragging onto another entry, or off every entry (item -1), closes the pop-ups below this
    // level and moves or clears the highlight.
    closeFrom(at + 1);
    select(at, item);
}

// Lifting the stylus outside every pop-up does nothing, so the menu stays open after the tap that
// opened it.
void MenuTracker::onStylusUp(POINT screen) {
    stylusDown_ = false;
    int level = levelAt(screen);
    if (level < 0)
        return;
    int item = itemAt(static_cast<size_t>(level), screen);
    if (item >= 0)
        activate(static_cast<size_t>(level), item, false);
}

// Chooses an entry, or opens the sub-menu it stands for; greyed entries and separators do nothing.
void MenuTracker::activate(size_t level, int item, bool selectFirst) {
    const MenuItem* entry = itemOf(level, item);
    if (!entry || !entry->selectable())
        return;
    if (!entry->popup) {
        chosen_ = entry->id;
        done_ = true;
        return;
    }
    // When this sub-menu is already open, a second activation leaves it as it is.
    if (levels_.size() > level + 1 && levels_[level + 1].menu == entry->popup)
        return;
    closeFrom(level + 1);
    openSubMenu(level, item, selectFirst);
}

// Example: 4 items, item 2 a separator, selection at 1, step 1. The index goes to 2, a separator
// that is skipped, then to 3. With nothing selected, Down starts at item 0 and Up at the last
// item. An empty or missing menu gives count 0, so the loop never runs.
void MenuTracker::moveSelection(int step) {
    size_t inner = levels_.size() - 1;
    const Menu* menu = menuOf(levels_[inner].menu);
    int count = menu ? static_cast<int>(menu->items.size()) : 0;
    int index = levels_[inner].selected;
    if (index < 0)
        index = step > 0 ? -1 : count;
    for (int tried = 0; tried < count; ++tried) {
        index = ((index + step) % count + count) % count;
        if (!menu->items[static_cast<size_t>(index)].separator) {
            select(inner, index);
            return;
        }
    }
}

void MenuTracker::switchButton(int step) {
    MenuBar* bar = MenuBar::of(bar_);
    int count = bar ? bar->buttonCount() : 0;
    for (int tried = 1; tried < count; ++tried) {
        // Counting tries from 1 skips the open button itself. With button_ 0 of 4 and step -1, the
        // order is 3, 2, 1.
        int index = ((button_ + step * tried) % count + count) % count;
        if (bar->button(index).popup && bar->button(index).enabled) {
            openBarPopup(index, true);
            return;
        }
    }
}

void MenuTracker::select(size_t level, int item) {
    const MenuItem* entry = itemOf(level, item);
    // Separators and out-of-range indexes clear the selection instead of highlighting.
    int selected = entry && !entry->separator ? item : -1;
    if (levels_[level].selected == selected)
        return;
    levels_[level].selected = selected;
    InvalidateRect(levels_[level].window, nullptr, FALSE);
}

int MenuTracker::levelAt(POINT screen) const {
    // Searched from the innermost pop-up outward, so where a sub-menu overlaps its parent the
    // sub-menu wins.
    for (size_t i = levels_.size(); i-- > 0;)
        if (rectContains(levels_[i].screen, screen.x, screen.y))
            return static_cast<int>(i);
    return -1;
}

int MenuTracker::itemAt(size_t level, POINT screen) const {
    const Level& shown = levels_[level];
    const std::vector<RECT>& items = shown.layout.items;
    for (size_t i = 0; i < items.size(); ++i)
        if (rectContains(rectOffset(items[i], shown.screen.left, shown.screen.top), screen.x, screen.y))
            return static_cast<int>(i);
    return -1;
}

const MenuItem* MenuTracker::itemOf(size_t level, int item) const {
    if (level >= levels_.size() || item < 0)
        return nullptr;
    const Menu* menu = menuOf(levels_[level].menu);
    // Also bounded by the layout, since items past it have no rectangle.
    if (!menu || static_cast<size_t>(item) >= menu->items.size() ||
        static_cast<size_t>(item) >= levels_[level].layout.items.size())
        return nullptr;
    return &menu->items[static_cast<size_t>(item)];
}

LONG MenuTracker::lowestRow() const {
    MenuBar* bar = MenuBar::of(bar_);
    // With an upward-opening bar, pop-ups must end above the bar's top edge.
    if (bar && bar->opensUpward())
        return bar->screenRect().top;
    return deviceProfile().height;
}

void MenuTracker::registerPopupClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = popupProcedure;
    wc.lpszClassName = kPopupClassName;
    windowManager().classes().addSystem(wc);
}

LRESULT CALLBACK MenuTracker::popupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        menuTracker().paintPopup(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped because paint fills the whole pop-up itself.
        return 1;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void MenuTracker::paintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // A window no longer found in levels_ only has its paint area validated.
    for (const Level& level : levels_)
        if (level.window == hwnd)
            if (const Menu* menu = menuOf(level.menu))
                PopupMenuView::paint(dc, *menu, level.layout, level.selected);
    EndPaint(hwnd, &ps);
}

} // namespace platform
