#pragma once
// The kind of screen the game runs on, decided once at start-up from the screen height and the
// system version.

#include "platform/types.h"

enum class DeviceScreenType : int32_t {
    Portrait = 1,
    Landscape = 2,
    Tall = 3,
    PortraitCe3 = 4,
};

// Screen heights from kPortraitMinHeight to kPortraitMaxHeight are portrait; below is landscape,
// above is tall.
constexpr int kPortraitMinHeight = 320;
constexpr int kPortraitMaxHeight = 400;

DeviceScreenType detectScreenType();
