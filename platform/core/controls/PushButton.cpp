/*
 * Reads a dialog code's DLGC_DEFPUSHBUTTON and DLGC_UNDEFPUSHBUTTON bits.
 */
#include "PushButton.h"

#include "platform/dialogs.h"

namespace platform {

bool isPushButton(LRESULT dialogCode) {
    return (dialogCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool isDefaultPushButton(LRESULT dialogCode) {
    return (dialogCode & DLGC_DEFPUSHBUTTON) != 0;
}

} // namespace platform
