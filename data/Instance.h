#pragma once
// The program's one instance handle: stored by WinMain before anything else runs, then used by
// the string loader, the sound loading, the screens and the dialogs.

#include "platform/types.h"

HINSTANCE programInstance();
void setProgramInstance(HINSTANCE instance);
