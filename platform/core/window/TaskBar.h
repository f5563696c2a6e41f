#pragma once
// The shell's taskbar: a topmost strip of class "HHTaskBar" across the top of the screen (the bottom
// when the shell's menu-bar module is absent) that shows the foreground window's title and the time,
// and never takes the activation.

#include "platform/window.h"

namespace platform {

class TaskBar {
public:
    static constexpr int kHeight = 26;
    static constexpr const char16_t* kClassName = u"HHTaskBar";

    // Registers the shell's menu-bar module, paints the desktop and creates the taskbar; answers the
    // taskbar, or null.
    static HWND start();
    // The part of the screen that the taskbar, when shown, leaves to programs.
    static RECT workArea();

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void paint(HWND hwnd);
};

} // namespace platform
