#pragma once
// Plays the game's sounds by resource id. The application picks one player at start-up, loads the
// six sounds into it and deletes it through this interface at the end.

#include "platform/types.h"

class SoundPlayer {
public:
    // Starts the sound and returns at once.
    virtual void play(DWORD id) = 0;
    // Makes the sound ready to play.
    virtual BOOL load(DWORD id, HINSTANCE module) = 0;
    virtual ~SoundPlayer() = default;
};
