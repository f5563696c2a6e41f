#include "DefaultButton.h"

#include "DialogNavigation.h"
#include "DialogWindow.h"
#include "controls/DialogCode.h"
#include "controls/FocusMark.h"
#include "controls/PushButton.h"
#include "platform/dialogs.h"
#include "window/WindowManager.h"

#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// A dialog that is running, not one being taken down with its controls.
bool isLiveDialog(HWND dialog) {
    Window* window = windowManager().get(dialog);
    return window && !window->destroying && isDialogWindow(dialog);
}

// Handles, not windows: a control may go while its neighbours are asked.
std::vector<HWND> controlsOf(HWND dialog) {
    std::vector<HWND> handles;
    for (Window* control : dialogControls(dialog))
        if (!control->destroying)
            handles.push_back(control->handle);
    return handles;
}

// The control the rule draws as the default now; null for none.
HWND drawnAsDefault(HWND dialog) {
    HWND focus = GetFocus();
    Window* focused = windowManager().get(focus);
    if (focused && focused->parent == dialog && showsFocusMarks(dialog) && isPushButton(dialogCodeOf(focus)))
        return focus;
    const std::optional<int> defaultId = dialogDefaultId(dialog);
    return defaultId ? GetDlgItem(dialog, *defaultId) : nullptr;
}

// How many DefaultLookOnce hold each dialog's look.
std::unordered_map<HWND, int>& holds() {
    static std::unordered_map<HWND, int> held;
    return held;
}

} // namespace

WORD templateDefaultId(HWND dialog) {
    for (HWND control : controlsOf(dialog))
        if (isDefaultPushButton(dialogCodeOf(control)))
            return static_cast<WORD>(GetWindowLongW(control, GWL_ID));
    return 0;
}

void showDefaultButton(HWND dialog) {
    if (!isLiveDialog(dialog))
        return;
    const HWND shown = drawnAsDefault(dialog);
    for (HWND control : controlsOf(dialog)) {
        const LRESULT code = dialogCodeOf(control);
        if (!isPushButton(code) || isDefaultPushButton(code) == (control == shown))
            continue;
        // The button's other BS_ bits stay as they are.
        const auto style = static_cast<UINT>(LOWORD(GetWindowLongW(control, GWL_STYLE)));
        const UINT type = control == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessageW(control, BM_SETSTYLE, (style & ~BS_TYPEMASK) | type, TRUE);
    }
}

void defaultFollowsFocus(HWND button) {
    if (Window* window = windowManager().get(button);
        window && window->isChild() && !holds().count(window->parent))
        showDefaultButton(window->parent);
}

DefaultLookOnce::DefaultLookOnce(HWND dialog) : dialog_(dialog) {
    ++holds()[dialog_];
}

DefaultLookOnce::~DefaultLookOnce() {
    if (--holds()[dialog_] > 0)
        return;
    holds().erase(dialog_);
    showDefaultButton(dialog_);
}

} // namespace platform
