#pragma once
// The open menu: a modal loop that keeps dispatching every window's messages while it takes the
// stylus and the keys for itself. A tap on a bar button opens that button's pop-up; entries are
// chosen with the stylus, or with Up/Down and Enter; Right opens a sub-menu (or the next bar pop-up),
// Left closes it (or opens the previous one), Escape closes the innermost pop-up, and a tap outside
// every pop-up closes them all. The served window hears WM_INITMENUPOPUP before each pop-up shows
// and, once the pop-ups are gone, WM_COMMAND with the chosen entry's id.

#include "Menu.h"
#include "PopupMenuView.h"
#include "platform/window.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class MenuTracker {
public:
    // An entry of an open pop-up as it shows on the screen.
    struct ShownItem {
        std::u16string text;
        RECT screen{};
        bool separator = false;
        bool selectable = false;
        bool checked = false;
        bool opensPopup = false;
    };

    // Opens the pop-up of a bar button, whose tap is still down, and runs until the menu closes.
    void track(HWND bar, int button);
    bool tracking() const { return tracking_; }
    // Pop-ups open: 1 for a bar pop-up, 2 with its sub-menu.
    int depth() const { return static_cast<int>(levels_.size()); }
    std::vector<ShownItem> shownItems(int level) const;
    // A menu changed state: open pop-ups draw again.
    void menuChanged();
    // The bar is being destroyed: a menu open on it closes as soon as its loop looks again.
    void barGone(HWND bar);

private:
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
        RECT screen{};
        PopupLayout layout;
        int selected = -1;
    };

    bool openBarPopup(int button, bool selectFirst);
    bool openSubMenu(size_t parent, int item, bool selectFirst);
    bool openLevel(HMENU menu, int indexInParent, const RECT& anchor, bool besideAnchor, bool selectFirst);
    void closeFrom(size_t level);
    bool stillValid() const;

    bool handleInput(const MSG& msg);
    void onKey(WPARAM key);
    void onStylusDown(POINT screen);
    void onStylusMove(POINT screen);
    void onStylusUp(POINT screen);
    void activate(size_t level, int item, bool selectFirst);
    void moveSelection(int step);
    void switchButton(int step);
    void select(size_t level, int item);
    int levelAt(POINT screen) const;
    int itemAt(size_t level, POINT screen) const;
    const MenuItem* itemOf(size_t level, int item) const;
    // How far down the screen a pop-up may reach.
    LONG lowestRow() const;

    static void registerPopupClass();
    static LRESULT CALLBACK popupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paintPopup(HWND hwnd);

    bool tracking_ = false;
    bool done_ = false;
    bool stylusDown_ = false;
    HWND bar_ = nullptr;
    HWND served_ = nullptr;
    int button_ = -1;
    std::vector<Level> levels_;
    std::optional<UINT> chosen_;
};

MenuTracker& menuTracker();

} // namespace platform
