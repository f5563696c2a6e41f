#pragma once
// What the game screen is doing: playing, waiting for the player to start or go on, paused, or
// showing the end of the game.

#include <cstdint>

enum class GameState : uint32_t {
    Running = 0,
    Ready = 1,
    Paused = 2,
    Over = 3,
};
