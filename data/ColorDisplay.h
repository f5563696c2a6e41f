#pragma once
// Whether the screen shows colours (4 or more bits per pixel) rather than a few greys.

#include "platform/types.h"

constexpr int kMinColorBitsPerPixel = 4;

BOOL hasColorDisplay();
