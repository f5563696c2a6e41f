#include "DefaultButton.h"

#include "DialogNavigation.h"
#include "DialogWindow.h"
#include "controls/FocusMark.h"
#include "platform/dialogs.h"
#include "window/WindowManager.h"

#include <vector>

namespace platform {
namespace {

constexpr LRESULT kPushButton = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

LRESULT dialogCode(HWND control) {
    return SendMessageW(control, WM_GETDLGCODE, 0, 0);
}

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
    if (focused && focused->parent == dialog && showsFocusMarks(dialog) && (dialogCode(focus) & kPushButton))
        return focus;
    const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(defaultId) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(defaultId)) : nullptr;
}

} // namespace

WORD templateDefaultId(HWND dialog) {
    for (HWND control : controlsOf(dialog))
        if (dialogCode(control) & DLGC_DEFPUSHBUTTON)
            return static_cast<WORD>(GetWindowLongW(control, GWL_ID));
    return 0;
}

void showDefaultButton(HWND dialog) {
    if (!isLiveDialog(dialog))
        return;
    const HWND shown = drawnAsDefault(dialog);
    for (HWND control : controlsOf(dialog)) {
        const LRESULT code = dialogCode(control);
        if (!(code & kPushButton))
            continue;
        const bool drawnSo = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (drawnSo == (control == shown))
            continue;
        // The button's other BS_ bits stay as they are.
        const auto style = static_cast<UINT>(LOWORD(GetWindowLongW(control, GWL_STYLE)));
        const UINT type = control == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessageW(control, BM_SETSTYLE, (style & ~BS_TYPEMASK) | type, TRUE);
    }
}

void defaultFollowsFocus(HWND button) {
    if (Window* window = windowManager().get(button); window && window->isChild())
        showDefaultButton(window->parent);
}

} // namespace platform
