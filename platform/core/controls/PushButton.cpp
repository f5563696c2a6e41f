#include "PushButton.h"

#include "platform/dialogs.h"

namespace platform {

LRESULT dialogCodeOf(HWND control, const MSG* key) {
    if (!control)
        return 0;
    return SendMessageW(control, WM_GETDLGCODE, key ? key->wParam : 0, reinterpret_cast<LPARAM>(key));
}

bool isPushButton(LRESULT dialogCode) {
    return (dialogCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool isDefaultPushButton(LRESULT dialogCode) {
    return (dialogCode & DLGC_DEFPUSHBUTTON) != 0;
}

} // namespace platform
