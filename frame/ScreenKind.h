#pragma once
// Which screen a request asks for; the factory makes nothing for any other value.

#include "platform/types.h"

enum class ScreenKind : uint16_t {
    MainMenu = 0,
    Game = 1,
    Champions = 2,
    Splash = 3,
    About = 4,
};
