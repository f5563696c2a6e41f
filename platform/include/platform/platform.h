/*
 * Collects every platform header into one include, together with the WinMain entry signature, so a
 * game source needs just this one line.
 */
#pragma once
// Everything the game may call of the platform.

#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/menus.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "platform/types.h"
#include "platform/window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
