#pragma once
// The host's keys as the handheld's virtual-key codes.

#include "platform/types.h"

#include <SDL.h>

namespace platform {

struct HostKey {
    UINT vk = 0;  // 0: a key the program never sees
    WCHAR ch = 0; // the control character the key types; printable text comes as text input
};

HostKey hostKeyFor(SDL_Keycode key);

} // namespace platform
