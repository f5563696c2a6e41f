#pragma once
// A ghost's state toward the player. Stored as 32 bits.

#include <cstdint>

enum class GhostMode : int32_t {
    Normal = 0,
    Frightened = 1,
    Eaten = 2, // only the eyes, on their way home
};
