#pragma once
// What changes from level to level besides the maze picture: the tile set, the points for dots
// and energizers, and the bonus item with how many of it can be eaten.

#include <cstdint>

struct LevelValues {
    uint16_t tileSetBase;
    uint32_t dotPoints;
    uint32_t energizerPoints;
    // The item's pictures are 450 + 2 × kind and 451 + 2 × kind.
    uint8_t bonusKind;
    int32_t bonusesPerLevel;
};

constexpr uint8_t kLastLevel = 22;

// The values of levels 1 to 22; any other level gets those of the levels past the last.
const LevelValues& levelValues(uint8_t level);
