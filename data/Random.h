#pragma once
// Whole random numbers for the game, from the platform's 15-bit generator.

#include "platform/types.h"

// A whole number from 0 to n inclusive (n >= 0); n itself comes only for the generator's top value.
int32_t randomUpTo(int32_t n);

// Seeds the generator from the tick count and the time of day; called once at start-up.
void seedRandom();
