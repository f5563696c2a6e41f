#pragma once
// What a figure of the maze is. Stored as 32 bits.

#include <cstdint>

enum class ActorKind : int32_t {
    Player = 0,
    Ghost = 1,
    Bonus = 2,
};
