/*
 * Maps a level number to its row of per-level values. Levels 1 to 22 index the table at level − 1,
 * so level 1 is row 0. Level 0 and any level above 22 get the one fixed row kept for levels past
 * the last.
 */
#include "game/LevelTable.h"

namespace {

constexpr LevelValues kLevels[kLastLevel] = {
    {150, 10, 50, 0, 1},   {150, 10, 50, 1, 1},   {170, 10, 50, 1, 2},  {190, 10, 50, 2, 1},
    {150, 10, 50, 2, 2},   {210, 15, 100, 2, 3},  {170, 15, 100, 6, 1}, {190, 15, 100, 6, 2},
    {210, 15, 100, 6, 3},  {170, 15, 100, 6, 4},  {190, 20, 100, 3, 1}, {190, 20, 100, 3, 2},
    {210, 50, 250, 3, 3},  {170, 20, 100, 3, 4},  {210, 20, 100, 3, 5}, {210, 20, 100, 4, 1},
    {170, 20, 100, 4, 2},  {150, 20, 100, 4, 3},  {190, 20, 100, 4, 4}, {170, 20, 100, 4, 5},
    {150, 20, 100, 14, 1}, {170, 20, 100, 14, 2},
};

constexpr LevelValues kBeyondLastLevel = {150, 20, 100, 14, 2};

} // namespace

const LevelValues& levelValues(uint8_t level) {
    if (level < 1 || level > kLastLevel)
        return kBeyondLastLevel;
    return kLevels[level - 1];
}
