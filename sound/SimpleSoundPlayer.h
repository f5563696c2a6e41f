#pragma once
// Hands each sound to the platform's system-sound call: nothing to prepare, nothing to release.

#include "sound/SoundPlayer.h"

class SimpleSoundPlayer : public SoundPlayer {
public:
    void play(DWORD id) override;
    // Keeps the module for later plays; the id is not looked at.
    BOOL load(DWORD id, HINSTANCE module) override;

private:
    HINSTANCE instance_ = nullptr;
};
