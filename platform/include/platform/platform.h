#pragma once
// Everything the game may call of the platform.

#include "platform/types.h"
#include "platform/window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
