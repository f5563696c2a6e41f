#pragma once
// The whole run of the program, everything the entry does once the instance is kept: the single-copy
// check, the shared data on this stack, the application's start-up, loop and shut-down.

#include "platform/types.h"

// Always 0: the loop's own result is not used.
int runProgram(HINSTANCE instance);
