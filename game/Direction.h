#pragma once
// The four ways a figure can go, and standing still. Stored as 32 bits; any value
// outside 0..4 is treated like None by the maze.

#include <cstdint>

enum class Direction : int32_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    None = 4,
};
