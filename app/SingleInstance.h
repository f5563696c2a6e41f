#pragma once
// One copy of the game at a time: a named mutex marks the running copy, and a later copy brings the
// running copy's window to the front instead of starting.

#include "platform/types.h"

// TRUE when another copy holds the mutex: its main window, once found (waiting a few seconds for it),
// is raised with bringToFront. The mutex stays open until the process ends.
BOOL isAlreadyRunning(BOOL bringToFront);
