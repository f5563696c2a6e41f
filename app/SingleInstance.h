#pragma once
// One copy of the game at a time: a named mutex marks the running copy, and a later copy brings the
// running copy's window to the front instead of starting.

#include "platform/types.h"

// TRUE when another copy runs and its main window was found (and, with bringToFront, raised). The
// mutex stays open until the process ends. A copy whose window cannot be found does not count.
BOOL isAlreadyRunning(BOOL bringToFront);
