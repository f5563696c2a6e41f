#pragma once
// One WAVE resource made ready for the wave device. The header points straight into the loaded
// resource, which lives for the whole run: a clip never copies or frees the samples.

#include "platform/platform.h"

class SoundClip {
public:
    SoundClip() = default;
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;
    virtual ~SoundClip() = default;

    // Finds the resource and points the header at its samples; FALSE when it is missing or has no
    // "data" chunk.
    BOOL loadWave(DWORD id, HINSTANCE module);

    WAVEHDR* header() { return &header_; }
    DWORD resourceId() const { return resourceId_; }

private:
    WAVEHDR header_{};
    DWORD resourceId_ = 0;
};
