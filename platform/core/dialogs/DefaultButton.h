#pragma once
// Which push button of a dialog is drawn as the default (BS_DEFPUSHBUTTON): the one Enter presses.
// Once a key has been used in the dialog (its focus mark shows), the push button with the focus is
// drawn so while it has it; otherwise, and whenever the focus is on anything but a push button, the
// dialog's own default (DM_GETDEFID: the template's BS_DEFPUSHBUTTON or the DM_SETDEFID id). The other
// push buttons are drawn plain. A dialog used only by tapping keeps its own default drawn, though a
// tap gives a push button the focus, just as it shows no focus mark; so Enter as the first key presses
// that default, the button the frame is on.

#include "platform/window.h"

namespace platform {

// The first push button in template order made as the default; 0 when there is none.
WORD templateDefaultId(HWND dialog);
// The dialog's push buttons drawn again by the rule above (BM_SETSTYLE, only where the look changes).
void showDefaultButton(HWND dialog);
// The focus came to or left the push button: the dialog holding it draws its default again, unless
// a DefaultLookOnce holds it. A button outside a dialog, such as the game's own, is left as it is.
void defaultFollowsFocus(HWND button);

// While one lives, the focus coming to or leaving the dialog's push buttons leaves their look as it
// is; as the last one goes, the look is worked out once. A key holds one while it shows the focus mark
// and moves the focus, so the look is not worked out again at each step (the mark coming on, the
// focus leaving one push button, the focus reaching the next).
class DefaultLookOnce {
public:
    explicit DefaultLookOnce(HWND dialog);
    ~DefaultLookOnce();
    DefaultLookOnce(const DefaultLookOnce&) = delete;
    DefaultLookOnce& operator=(const DefaultLookOnce&) = delete;

private:
    HWND dialog_;
};

} // namespace platform
