#pragma once
// A strip of drop-down buttons that open the pop-ups of a menu: the shell's menu bar (a top-level
// window owned by the program's window, across the bottom of the screen) and the command bar (a child
// across the top of its parent, with an optional close button). Pop-ups and commands go to the
// window the bar serves: the shell bar's owner, the command bar's parent.

#include "platform/menus.h"
#include "platform/window.h"

#include <string>
#include <vector>

namespace platform {

class MenuBar {
public:
    enum class Kind { Shell, Command };

    struct Button {
        std::u16string text;
        UINT command = 0;      // sent when a button without a pop-up is tapped
        HMENU popup = nullptr; // a pop-up of the bar's menu, or null
        int popupIndex = -1;   // its position in the bar's menu
        bool enabled = true;
        RECT rect{}; // client coordinates
    };

    // The shell bar's height leaves the 295 rows above it to the program's window on a 320-row screen.
    static constexpr int kShellBarHeight = 25;
    static constexpr int kCommandBarHeight = 24;
    static constexpr const char16_t* kShellClassName = u"MenuBar";
    static constexpr const char16_t* kCommandClassName = u"CommandBar";

    // Null when `served` is no window.
    static HWND createShellBar(HWND served);
    static HWND createCommandBar(HWND parent, int id);
    static MenuBar* of(HWND bar);
    // A visible bar that serves the main window or one of its children, or null.
    static HWND barServing(HWND mainWindow);

    // The bar owns the menu from here on and destroys it with itself.
    void adoptMenu(HMENU menu);
    HMENU menu() const { return menu_; }
    void insertButton(size_t position, Button button);
    void addCloseButton();

    HWND window() const { return window_; }
    HWND servedWindow() const { return served_; }
    Kind kind() const { return kind_; }
    // The shell bar lies at the bottom of the screen, so its pop-ups open upwards.
    bool opensUpward() const { return kind_ == Kind::Shell; }
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    const Button& button(int index) const { return buttons_[static_cast<size_t>(index)]; }
    // The button under a screen point, or -1.
    int buttonAt(POINT screen) const;
    RECT buttonScreenRect(int index) const;
    RECT screenRect() const;
    // The button whose pop-up is open shows pressed; -1 for none.
    void setOpenButton(int index);

private:
    MenuBar(HWND window, Kind kind, HWND served) : window_(window), kind_(kind), served_(served) {}

    static void registerClasses();
    static HWND attach(HWND window, Kind kind, HWND served);
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void layout();
    void paint();
    void onStylusDown(POINT client);
    void onStylusUp(POINT client);
    // While a modal dialog has the served window disabled, the bar takes no taps.
    bool servedIsEnabled() const;

    HWND window_;
    Kind kind_;
    HWND served_;
    HMENU menu_ = nullptr;
    std::vector<Button> buttons_;
    bool hasClose_ = false;
    RECT closeRect_{};
    int openButton_ = -1;
    int pressedButton_ = -1;
    bool closePressed_ = false;
};

} // namespace platform
