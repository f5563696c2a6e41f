#pragma once
// The shell around the game: its menu bar, looked up at run time because not every device has the
// shell library, and its taskbar.

#include "platform/platform.h"

// The menu bar of the template (an RCDATA resource of instance) under parent, or null when the shell
// has no menu-bar function or it fails.
HWND createMenuBar(HWND parent, HINSTANCE instance, UINT templateId);

// The shell's taskbar, or null.
HWND findTaskbar();
// Shows (without activating) or hides the taskbar; FALSE when there is none.
BOOL showTaskbar(BOOL show);
