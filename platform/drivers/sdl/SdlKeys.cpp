/*
 * Turns an SDL keycode into the handheld's virtual-key code, plus the control character the key
 * types where it has one. Letters, digits and F1–F12 are computed by their offset in their
 * contiguous range, and every other key is looked up in a small fixed table.
 */
#include "SdlKeys.h"

#include "platform/window.h"

namespace platform {

HostKey hostKeyFor(SDL_Keycode key) {
    // SDL's letter keycodes are the lowercase characters, so the offset lands on the uppercase
    // code: SDLK_c is SDLK_a + 2, which gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return HostKey{static_cast<UINT>('A' + (key - SDLK_a))};
    if (key >= SDLK_0 && key <= SDLK_9)
        return HostKey{static_cast<UINT>('0' + (key - SDLK_0))};
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return HostKey{static_cast<UINT>(VK_F1 + (key - SDLK_F1))};
    struct Mapping {
        SDL_Keycode key;
        HostKey host;
    };
    static const Mapping mappings[] = {
        {SDLK_LEFT, {VK_LEFT}},
        {SDLK_RIGHT, {VK_RIGHT}},
        {SDLK_UP, {VK_UP}},
        {SDLK_DOWN, {VK_DOWN}},
        {SDLK_RETURN, {VK_RETURN, u'\r'}},
        {SDLK_KP_ENTER, {VK_RETURN, u'\r'}},
        {SDLK_ESCAPE, {VK_ESCAPE, 0x1B}},
        {SDLK_BACKSPACE, {VK_BACK, u'\b'}},
        {SDLK_TAB, {VK_TAB, u'\t'}},
        {SDLK_SPACE, {VK_SPACE}},
        {SDLK_DELETE, {VK_DELETE}},
        {SDLK_HOME, {VK_HOME}},
        {SDLK_END, {VK_END}},
        {SDLK_PAGEUP, {VK_PRIOR}},
        {SDLK_PAGEDOWN, {VK_NEXT}},
        {SDLK_LSHIFT, {VK_LSHIFT}},
        {SDLK_RSHIFT, {VK_RSHIFT}},
        {SDLK_LCTRL, {VK_LCONTROL}},
        {SDLK_RCTRL, {VK_RCONTROL}},
    };
    for (const Mapping& m : mappings)
        if (m.key == key)
            return m.host;
    // Keys found in neither the ranges nor the table get vk 0.
    return HostKey{};
}

} // namespace platform
