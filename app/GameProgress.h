#pragma once
// The running game: what one game carries from level to level, kept by the application across the
// game screens of that game.

#include "platform/types.h"

struct GameProgress {
    static constexpr uint8_t kStartLives = 3;
    static constexpr uint8_t kFirstLevel = 1;
    static constexpr uint32_t kExtraLifeStep = 10000;
    static constexpr int32_t kStartSpeedDivisor = 1000;

    GameProgress() { reset(); }

    // The values of a new game.
    void reset();

    uint8_t lives;          // the one in play included
    uint8_t level;          // 1 to 22
    uint8_t levelAdvance;   // kept by the game flow when a level is cleared
    uint32_t score;         // carried from level to level
    uint8_t levelCleared;   // 1 after a cleared maze, 0 after a game over
    uint32_t nextExtraLife; // the score above which the next life comes
    int32_t speedDivisor;   // milliseconds per speed unit
};
