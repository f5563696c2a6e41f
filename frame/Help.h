#pragma once
// Opens the game's help file in the platform's help viewer.

#include "platform/types.h"

// anchor, when given, carries its own '#' ("#options"); the viewer's start is not checked. 0.
int openHelp(LPCWSTR anchor);
