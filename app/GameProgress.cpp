/*
 * Sets every field to a new game's values; the constructor calls it too.
 */
#include "app/GameProgress.h"

void GameProgress::reset() {
    lives = kStartLives;
    level = kFirstLevel;
    levelAdvance = 0;
    score = 0;
    levelCleared = 0;
    nextExtraLife = kExtraLifeStep;
    speedDivisor = kStartSpeedDivisor;
}
