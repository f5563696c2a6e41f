#pragma once
// Reads a MENU resource into menu objects. The resource is the classic menu template: a header of
// two 16-bit words (version 0, extra header size), then the items, each a 16-bit option word
// (MF_POPUP, MF_GRAYED, MF_CHECKED, MF_END on the last item of its level), a 16-bit command id
// (not for pop-ups) and a zero-terminated UTF-16 text. An item with id 0 and no text is a separator.

#include "platform/menus.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Null when the data is cut short or malformed; nothing is left behind then.
HMENU menuFromTemplate(const uint8_t* data, size_t size);

} // namespace platform
