#pragma once
// One stylus message as the window procedure got it, kept until a paint of the running game
// handles it.

#include <cstdint>

struct TapRecord {
    uint32_t message;
    uint32_t wParam; // kept as it came, never read
    // Tap x in the low 16 bits, tap y in the high 16 bits, client coordinates of the main window.
    uint32_t lParam;
};
