#include "SdlKeys.h"

#include "platform/window.h"

namespace platform {

HostKey hostKeyFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return HostKey{static_cast<UINT>('A' + (key - SDLK_a))};
    if (key >= SDLK_0 && key <= SDLK_9)
        return HostKey{static_cast<UINT>('0' + (key - SDLK_0))};
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return HostKey{static_cast<UINT>(VK_F1 + (key - SDLK_F1))};
    switch (key) {
    case SDLK_LEFT:
        return HostKey{VK_LEFT};
    case SDLK_RIGHT:
        return HostKey{VK_RIGHT};
    case SDLK_UP:
        return HostKey{VK_UP};
    case SDLK_DOWN:
        return HostKey{VK_DOWN};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return HostKey{VK_RETURN, u'\r'};
    case SDLK_ESCAPE:
        return HostKey{VK_ESCAPE, 0x1B};
    case SDLK_BACKSPACE:
        return HostKey{VK_BACK, u'\b'};
    case SDLK_TAB:
        return HostKey{VK_TAB, u'\t'};
    case SDLK_SPACE:
        return HostKey{VK_SPACE};
    case SDLK_DELETE:
        return HostKey{VK_DELETE};
    case SDLK_HOME:
        return HostKey{VK_HOME};
    case SDLK_END:
        return HostKey{VK_END};
    case SDLK_PAGEUP:
        return HostKey{VK_PRIOR};
    case SDLK_PAGEDOWN:
        return HostKey{VK_NEXT};
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return HostKey{VK_SHIFT};
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return HostKey{VK_CONTROL};
    default:
        return HostKey{};
    }
}

} // namespace platform
