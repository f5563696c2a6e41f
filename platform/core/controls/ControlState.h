#pragma once
// What the system controls keep about each of their windows, keyed by the window handle rather than
// by window extra bytes, so a program's class derived from a control's (through GetClassInfoW and
// CallWindowProcW) may size its own extra bytes as it likes.

#include "platform/gdi.h"

#include <cstddef>

namespace platform {

struct ControlState {
    static constexpr size_t kNoLimit = 0x7FFFFFFE;

    HFONT font = nullptr; // from WM_SETFONT; null draws with the dialog font

    // Buttons.
    bool tracking = false; // the stylus went down on the button and is not up yet
    bool pressed = false;  // ... and is inside it
    UINT check = 0;        // BST_UNCHECKED, BST_CHECKED or, for a three-state box, BST_INDETERMINATE

    // Statics: the picture shown, and the one loaded from the template text (the control's own,
    // deleted with it; a picture given by STM_SETIMAGE stays its giver's).
    HBITMAP image = nullptr;
    HBITMAP ownImage = nullptr;

    // Edits: the selection runs between anchor and caret.
    size_t caret = 0;
    size_t anchor = 0;
    size_t limit = kNoLimit;
    int scroll = 0; // pixels of text scrolled out on the left
};

// The window's state, made on first use.
ControlState& controlState(HWND hwnd);
// The window is going: its state goes with it.
void forgetControlState(HWND hwnd);

} // namespace platform
