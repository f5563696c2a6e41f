/*
 * Implements both menu bar strips as windows of two system classes that share one procedure. A
 * static map from window handle to MenuBar owns each bar object: attach fills it after the window
 * is created, of() finds an entry only while its window still exists, and WM_NCDESTROY erases the
 * entry along with the adopted menu. Buttons are laid out left to right from measured label widths
 * and painted with their pressed or open state. A tap on a pop-up button hands it to the menu
 * tracker; releasing over a plain button or the close box sends WM_COMMAND or posts WM_CLOSE to
 * the served window.
 */
#include "MenuBar.h"

#include "DeviceProfile.h"
#include "Menu.h"
#include "MenuDrawing.h"
#include "MenuTracker.h"
#include "window/WindowManager.h"

#include <algorithm>
#include <map>
#include <memory>

namespace platform {
namespace {

// Client-pixel layout: the first button's offset, the padding on each side of a label, the close
// box's inset and the cross's inset within it.
constexpr int kFirstButtonX = 2;
constexpr int kButtonPadding = 8;
constexpr int kCloseInset = 3;
constexpr int kCloseCrossInset = 5;

// Owns every bar object, keyed by its window handle.
std::map<HWND, std::unique_ptr<MenuBar>>& bars() {
    static std::map<HWND, std::unique_ptr<MenuBar>> table;
    return table;
}

// Windows forgotten without being destroyed (a fresh window system between tests) leave entries behind.
void forgetStaleBars() {
    for (auto it = bars().begin(); it != bars().end();)
        it = windowManager().get(it->first) ? std::next(it) : bars().erase(it);
}

} // namespace

void MenuBar::registerClasses() {
    // Both class names get the same procedure, and registration runs each time a bar is created.
    for (const char16_t* name : {kShellClassName, kCommandClassName}) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = procedure;
        wc.lpszClassName = name;
        windowManager().classes().addSystem(wc);
    }
}

HWND MenuBar::attach(HWND window, Kind kind, HWND served) {
    if (!window)
        return nullptr;
    forgetStaleBars();
    // The bar is recorded only after CreateWindowExW returns, so messages sent during creation
    // find no bar and go to DefWindowProcW. reset replaces any bar already held for the handle.
    bars()[window].reset(new MenuBar(window, kind, served));
    ShowWindow(window, SW_SHOWNA);
    return window;
}

HWND MenuBar::createShellBar(HWND served) {
    if (!windowManager().get(served)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    registerClasses();
    const DeviceProfile& screen = deviceProfile();
    // Placed across the bottom: y is the screen height minus the bar height, so 320 - 25 gives
    // 295, at full screen width and owned by served.
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE, kShellClassName, nullptr, WS_POPUP, 0,
                                  screen.height - kShellBarHeight, screen.width, kShellBarHeight, served,
                                  nullptr, nullptr, nullptr);
    return attach(window, Kind::Shell, served);
}

HWND MenuBar::createCommandBar(HWND parent, int id) {
    if (!windowManager().get(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    registerClasses();
    RECT client{};
    GetClientRect(parent, &client);
    // A child at the parent's top-left, as wide as the parent's client area, with id passed as its
    // child ID.
    HWND window =
        CreateWindowExW(0, kCommandClassName, nullptr, WS_CHILD, 0, 0, client.right, kCommandBarHeight,
                        parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    return attach(window, Kind::Command, parent);
}

MenuBar* MenuBar::of(HWND bar) {
    auto it = bars().find(bar);
    // A map entry whose window has gone counts as no bar.
    if (it == bars().end() || !windowManager().get(bar))
        return nullptr;
    return it->second.get();
}

HWND MenuBar::barServing(HWND mainWindow) {
    WindowTree& tree = windowManager().tree();
    for (auto& [hwnd, bar] : bars()) {
        Window* window = tree.get(hwnd);
        // The served window is compared by its root, so a command bar in a child of the main
        // window matches; the first visible match in map order wins.
        if (window && tree.isVisible(*window) && tree.rootOf(bar->served_) == mainWindow)
            return hwnd;
    }
    return nullptr;
}

void MenuBar::adoptMenu(HMENU menu) {
    // Adopting the handle already held keeps it rather than destroying it.
    if (menu_ && menu_ != menu)
        destroyMenu(menu_);
    menu_ = menu;
}

void MenuBar::insertButton(size_t position, Button button) {
    // Positions past the end append.
    position = std::min(position, buttons_.size());
    buttons_.insert(buttons_.begin() + static_cast<std::ptrdiff_t>(position), std::move(button));
    layout();
}

void MenuBar::addCloseButton() {
    hasClose_ = true;
    layout();
}

int MenuBar::buttonAt(POINT screen) const {
    RECT bar = screenRect();
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (rectContains(rectOffset(buttons_[i].rect, bar.left, bar.top), screen.x, screen.y))
            return static_cast<int>(i);
    return -1;
}

RECT MenuBar::buttonScreenRect(int index) const {
    RECT bar = screenRect();
    // index must name an existing button; it is not checked.
    return rectOffset(buttons_[static_cast<size_t>(index)].rect, bar.left, bar.top);
}

RECT MenuBar::screenRect() const {
    Window* window = windowManager().get(window_);
    return window ? windowManager().tree().screenRect(*window) : RECT{};
}

void MenuBar::setOpenButton(int index) {
    // Repaints only when the open button actually changes.
    if (index == openButton_)
        return;
    openButton_ = index;
    InvalidateRect(window_, nullptr, FALSE);
}

void MenuBar::layout() {
    RECT client{};
    GetClientRect(window_, &client);
    HDC dc = GetDC(window_);
    int x = kFirstButtonX;
    for (Button& button : buttons_) {
        // Width is the prefix-free label width plus padding on both sides; a 40-pixel label gives
        // 56.
        int width = labelSize(dc, button.text).cx + 2 * kButtonPadding;
        button.rect = RECT{x, client.top, x + width, client.bottom};
        x += width;
    }
    ReleaseDC(window_, dc);
    int side = client.bottom - client.top;
    // The close box is a square as tall as the client area at its right end, and empty when there
    // is no close button.
    closeRect_ = hasClose_ ? RECT{client.right - side, client.top, client.right, client.bottom} : RECT{};
    InvalidateRect(window_, nullptr, FALSE);
}

void MenuBar::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    RECT client{};
    GetClientRect(window_, &client);
    fillSolid(dc, client, kBarBackground);
    // The edge that faces the program's window.
    LONG edgeY = kind_ == Kind::Shell ? client.top : client.bottom - 1;
    fillSolid(dc, RECT{client.left, edgeY, client.right, edgeY + 1}, kBarEdge);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Button& button = buttons_[i];
        // A button shows as down while its pop-up is open or while it is held.
        bool down = static_cast<int>(i) == openButton_ || static_cast<int>(i) == pressedButton_;
        COLORREF colour = button.enabled ? kMenuText : kMenuGreyText;
        if (down) {
            fillSolid(dc, button.rect, kMenuHighlight);
            colour = kMenuHighlightText;
        }
        drawLabel(dc, button.text, button.rect, DT_CENTER, colour);
    }
    if (hasClose_) {
        RECT box{closeRect_.left + kCloseInset, closeRect_.top + kCloseInset, closeRect_.right - kCloseInset,
                 closeRect_.bottom - kCloseInset};
        COLORREF ink = closePressed_ ? kMenuHighlightText : kMenuText;
        fillSolid(dc, box, closePressed_ ? kMenuHighlight : kMenuBackground);
        frameSolid(dc, box, kMenuText);
        int size = box.right - box.left - 2 * kCloseCrossInset;
        // The cross is two diagonals, each two pixels thick. On a 24-pixel command bar the box is
        // 24 - 2*3 = 18 wide, so each diagonal runs 18 - 2*5 = 8 pixels.
        for (int i = 0; i < size; ++i)
            for (int thick = 0; thick < 2; ++thick) {
                SetPixel(dc, box.left + kCloseCrossInset + i + thick, box.top + kCloseCrossInset + i, ink);
                SetPixel(dc, box.right - kCloseCrossInset - 1 - i - thick, box.top + kCloseCrossInset + i,
                         ink);
            }
    }
    EndPaint(window_, &ps);
}

bool MenuBar::servedIsEnabled() const {
    return IsWindowEnabled(windowManager().tree().rootOf(served_)) != FALSE;
}

void MenuBar::onStylusDown(POINT client) {
    if (!servedIsEnabled())
        return;
    // The close box is tested before the buttons, so it takes any tap that lands on both.
    if (hasClose_ && rectContains(closeRect_, client.x, client.y)) {
        closePressed_ = true;
        InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    RECT bar = screenRect();
    // buttonAt takes screen points, so the client point is shifted by the bar's origin.
    int index = buttonAt(POINT{client.x + bar.left, client.y + bar.top});
    if (index < 0 || !buttons_[static_cast<size_t>(index)].enabled)
        return;
    // Pop-up buttons go to the tracker at once; only plain buttons wait for the stylus to lift.
    if (buttons_[static_cast<size_t>(index)].popup) {
        menuTracker().track(window_, index);
        return;
    }
    pressedButton_ = index;
    InvalidateRect(window_, nullptr, FALSE);
}

void MenuBar::onStylusUp(POINT client) {
    HWND self = window_;
    if (closePressed_) {
        closePressed_ = false;
        InvalidateRect(self, nullptr, FALSE);
        // WM_CLOSE is posted only if the stylus lifts inside the close box; lifting elsewhere
        // cancels the press.
        if (rectContains(closeRect_, client.x, client.y))
            PostMessageW(served_, WM_CLOSE, 0, 0);
        return;
    }
    if (pressedButton_ < 0)
        return;
    const Button& button = buttons_[static_cast<size_t>(pressedButton_)];
    bool inside = rectContains(button.rect, client.x, client.y);
    // The command and handle are copied and the pressed state is cleared before SendMessageW,
    // because the served window's handler runs synchronously and may change or destroy this bar.
    UINT command = button.command;
    pressedButton_ = -1;
    InvalidateRect(self, nullptr, FALSE);
    if (inside)
        SendMessageW(served_, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(self));
}

LRESULT CALLBACK MenuBar::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuBar* bar = of(hwnd);
    if (!bar)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // The coordinates are signed 16-bit halves of lParam, so points to the left of or above the
    // client area come out negative.
    POINT where{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT:
        bar->paint();
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped because paint fills the whole client area itself.
        return 1;
    case WM_LBUTTONDOWN:
        bar->onStylusDown(where);
        return 0;
    case WM_LBUTTONUP:
        bar->onStylusUp(where);
        return 0;
    case WM_NCDESTROY:
        // The tracker is told first, then the owned menu is destroyed, and erasing the entry frees
        // the bar object, which is not touched afterwards.
        menuTracker().barGone(hwnd);
        if (bar->menu_)
            destroyMenu(bar->menu_);
        bars().erase(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace platform
