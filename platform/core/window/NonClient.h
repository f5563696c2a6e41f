#pragma once
// The parts of a window outside its client area that the platform draws itself: the frame and the
// caption bar with its title, its close box (WS_SYSMENU) and its OK button (WS_EX_CAPTIONOKBTN).

#include "Window.h"

namespace platform {

class WindowTree;

struct CaptionLayout {
    static constexpr int kButtonWidth = 24;
    static constexpr int kOkButtonWidth = 30;

    RECT bar{};      // window coordinates; empty without a caption
    RECT closeBox{}; // empty without WS_SYSMENU
    RECT okButton{}; // empty without WS_EX_CAPTIONOKBTN
};

CaptionLayout captionLayout(const Window& window);
bool hasNonClientArea(const Window& window);
// Draws the frame and caption through the window's whole-window DC.
void paintNonClient(HWND hwnd, const Window& window, bool active);

} // namespace platform
