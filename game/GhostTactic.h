#pragma once
// What a ghost in the Normal mode does. Stored as 32 bits; 2 is not used.

#include <cstdint>

enum class GhostTactic : int32_t {
    Roam = 0,    // wander to random cells
    Chase = 1,   // head for the player
    InHouse = 3, // wait at its cell until released
};
