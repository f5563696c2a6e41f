#include "DialogNavigation.h"

#include "DefaultButton.h"
#include "DialogScroll.h"
#include "DialogWindow.h"
#include "controls/DialogCode.h"
#include "controls/FocusMark.h"
#include "controls/FocusRule.h"
#include "controls/PushButton.h"
#include "platform/dialogs.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

bool isRadio(LRESULT code) {
    return (code & DLGC_RADIOBUTTON) != 0;
}

// Where the control stands among them; their count when it is none of them.
size_t indexOf(const std::vector<Window*>& controls, HWND control) {
    auto found =
        std::find_if(controls.begin(), controls.end(), [&](Window* w) { return w->handle == control; });
    return static_cast<size_t>(found - controls.begin());
}

// The dialog's control that holds hwnd (the focus may sit in a control's own child).
HWND controlHolding(HWND dialog, HWND hwnd) {
    WindowManager& manager = windowManager();
    for (Window* w = manager.get(hwnd); w && w->handle != dialog; w = manager.get(w->parent))
        if (w->parent == dialog)
            return w->handle;
    return nullptr;
}

void moveFocus(HWND control) {
    SetFocus(control);
    if (dialogCodeOf(control) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
}

// A key used in the dialog shows the focus mark from now on, and the focused push button takes the
// default's look: worked out once, after the focus the key moves (to `moveTo`, if any), not at each
// step of it.
void keysUsed(HWND dialog, HWND moveTo = nullptr) {
    const DefaultLookOnce look(dialog);
    showFocusMarks(dialog);
    if (moveTo)
        moveFocus(moveTo);
}

// The first control after `at` (before it, backwards) among controls[first, end) that passes the
// test, round the end and back to `at` itself. With `at` outside the range the search starts at the
// range's near end.
template <typename Test>
Window* nextWhere(const std::vector<Window*>& controls, size_t first, size_t end, size_t at, bool forward,
                  Test test) {
    size_t count = end - first;
    bool inside = at >= first && at < end;
    for (size_t step = 1; step <= count; ++step) {
        size_t i = 0;
        if (inside)
            i = forward ? (at - first + step) % count : (at - first + count - step) % count;
        else
            i = forward ? step - 1 : count - step;
        if (test(*controls[first + i]))
            return controls[first + i];
    }
    return nullptr;
}

// The tab stop after (before) the control, round the end; null when there is none.
HWND nextTabStop(HWND dialog, HWND control, bool forward) {
    std::vector<Window*> controls = dialogControls(dialog);
    Window* next = nextWhere(controls, 0, controls.size(), indexOf(controls, control), forward,
                             [](const Window& w) { return isTabStop(w.handle); });
    return next ? next->handle : nullptr;
}

bool tab(HWND dialog, HWND control, bool forward) {
    keysUsed(dialog, nextTabStop(dialog, control, forward));
    return true;
}

// As a tap on it: the focus stays on the button for the next key, or moves on when the press disabled
// or hid it.
void press(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

bool arrow(HWND dialog, HWND control, bool forward) {
    std::vector<Window*> controls = dialogControls(dialog);
    size_t at = indexOf(controls, control);
    if (at == controls.size())
        return false;
    auto startsGroup = [](const Window* w) { return (w->style & WS_GROUP) != 0; };
    size_t first = at;
    while (first > 0 && !startsGroup(controls[first]))
        --first;
    size_t end = at + 1;
    while (end < controls.size() && !startsGroup(controls[end]))
        ++end;
    bool radio = isRadio(dialogCodeOf(control));
    Window* next = nextWhere(controls, first, end, at, forward, [&](const Window& w) {
        return canTakeFocus(w.handle) && isRadio(dialogCodeOf(w.handle)) == radio;
    });
    const HWND target = next && next != controls[at] ? next->handle : nullptr;
    keysUsed(dialog, target);
    if (target && radio)
        press(target);
    return true;
}

void command(HWND dialog, int id, HWND control) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The push button drawn as the default: the focused one when it is drawn so, else the dialog's own.
bool enter(HWND dialog, HWND control) {
    if (isDefaultPushButton(dialogCodeOf(control)) && canTakeFocus(control)) {
        press(control);
        return true;
    }
    const std::optional<int> id = dialogDefaultId(dialog);
    if (!id) {
        command(dialog, IDOK, GetDlgItem(dialog, IDOK));
        return true;
    }
    // A default button that cannot be pressed now leaves Enter unanswered.
    HWND button = GetDlgItem(dialog, *id);
    if (!button || canTakeFocus(button))
        command(dialog, *id, button);
    return true;
}

bool space(HWND dialog, HWND control) {
    if (!(dialogCodeOf(control) & DLGC_BUTTON) || !canTakeFocus(control))
        return false;
    keysUsed(dialog);
    press(control);
    return true;
}

// Whether the key acts on the focused control or starts from it, so that it first comes into view.
bool actsOnFocus(WPARAM key, LRESULT wanted) {
    switch (key) {
    case VK_ESCAPE:
        return false;
    case VK_RETURN:
        return isDefaultPushButton(wanted) || (wanted & DLGC_WANTALLKEYS) != 0;
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_SPACE:
        return true;
    default:
        return (wanted & (DLGC_WANTALLKEYS | DLGC_WANTCHARS)) != 0;
    }
}

bool answerKey(HWND dialog, HWND control, WPARAM key, bool repeat, LRESULT wanted) {
    if (wanted & DLGC_WANTALLKEYS && key != VK_ESCAPE)
        return false;
    // A held key that presses a button presses it once, as a held button does; the keys that move
    // and the text repeat.
    if (repeat && (key == VK_ESCAPE || key == VK_RETURN || (key == VK_SPACE && !(wanted & DLGC_WANTCHARS))))
        return true;
    switch (key) {
    case VK_ESCAPE:
        command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    case VK_RETURN:
        return enter(dialog, control);
    case VK_TAB:
        return !(wanted & DLGC_WANTTAB) && tab(dialog, control, GetKeyState(VK_SHIFT) >= 0);
    case VK_LEFT:
    case VK_UP:
        return !(wanted & DLGC_WANTARROWS) && arrow(dialog, control, false);
    case VK_RIGHT:
    case VK_DOWN:
        return !(wanted & DLGC_WANTARROWS) && arrow(dialog, control, true);
    case VK_SPACE:
        return !(wanted & DLGC_WANTCHARS) && space(dialog, control);
    default:
        return false;
    }
}

} // namespace

std::vector<Window*> dialogControls(HWND dialog) {
    WindowManager& manager = windowManager();
    std::vector<Window*> controls;
    const HWND scrollBar = scrollBarOf(dialog);
    if (Window* window = manager.get(dialog))
        for (HWND child : window->children)
            if (Window* c = manager.get(child); c && child != scrollBar)
                controls.push_back(c);
    std::sort(controls.begin(), controls.end(), [](Window* a, Window* b) { return a->serial < b->serial; });
    return controls;
}

bool handleDialogKey(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !windowManager().tree().isWithin(msg.hwnd, dialog))
        return false;
    // The focus as it is now: keys pressed in a row were all aimed before the first moved it.
    HWND control = controlHolding(dialog, GetFocus());
    const LRESULT wanted = dialogCodeOf(control, &msg);
    if (actsOnFocus(msg.wParam, wanted))
        scrollIntoView(dialog, control);
    if (!answerKey(dialog, control, msg.wParam, HIWORD(msg.lParam) & KF_REPEAT, wanted))
        return false;
    if (HWND now = controlHolding(dialog, GetFocus()); now != control)
        scrollIntoView(dialog, now);
    return true;
}

void nextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) == 0) {
        if (HWND next = nextTabStop(dialog, controlHolding(dialog, GetFocus()), wParam == 0))
            moveFocus(next);
        return;
    }
    HWND control = reinterpret_cast<HWND>(wParam);
    if (controlHolding(dialog, control))
        moveFocus(control);
}

HWND firstTabStop(HWND dialog) {
    for (Window* control : dialogControls(dialog))
        if (isTabStop(control->handle))
            return control->handle;
    return nullptr;
}

} // namespace platform
