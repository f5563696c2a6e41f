/*
 * Asks a control for its WM_GETDLGCODE answer, passing the key's wParam and the MSG itself when
 * one is given.
 */
#include "DialogCode.h"

#include "platform/dialogs.h"

namespace platform {

LRESULT dialogCodeOf(HWND control, const MSG* key) {
    if (!control)
        return 0;
    return SendMessageW(control, WM_GETDLGCODE, key ? key->wParam : 0, reinterpret_cast<LPARAM>(key));
}

} // namespace platform
