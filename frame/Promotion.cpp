#include "frame/Promotion.h"

#include "platform/platform.h"
#include "toolkit/StringMessageBox.h"

namespace {

constexpr UINT kFirstPromoId = 62000;
constexpr UINT kLastPromoId = 62010;
// The text of promotion n is string n + kTextOffset; its caption is string n.
constexpr UINT kTextOffset = 11;

} // namespace

BOOL isPromoCommand(UINT command) {
    const UINT id = command & 0xFFFF;
    return id >= kFirstPromoId && id <= kLastPromoId;
}

BOOL showPromoMessage(UINT command, HWND owner) {
    if (!isPromoCommand(command))
        return FALSE;
    const UINT id = command & 0xFFFF;
    stringMessageBox(owner, id + kTextOffset, id, MB_ICONINFORMATION);
    return TRUE;
}
