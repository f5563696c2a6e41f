#pragma once
// The running game, carried from level to level: lives, score, the level being played. The
// application owns it; every level's game model reads and changes it.

#include <cstdint>

struct GameProgress {
    static constexpr uint8_t kStartLives = 3;
    static constexpr uint32_t kExtraLifeStep = 10000;
    static constexpr int32_t kDefaultSpeedDivisor = 1000;

    GameProgress() { reset(); }

    void reset() {
        lives = kStartLives;
        level = 1;
        levelAdvance = 0;
        score = 0;
        levelCleared = 0;
        nextExtraLife = kExtraLifeStep;
        speedDivisor = kDefaultSpeedDivisor;
    }

    // Lives left, the one in play included.
    uint8_t lives;
    uint8_t level;
    uint8_t levelAdvance;
    uint32_t score;
    // 1 when the current level's maze was cleared, 0 after a game over.
    uint8_t levelCleared;
    // The score above which the next life is given.
    uint32_t nextExtraLife;
    // Milliseconds per speed unit: an actor of speed s moves s / speedDivisor pixels a millisecond.
    int32_t speedDivisor;
};
