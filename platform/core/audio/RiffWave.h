#pragma once
// Reads a RIFF WAVE image: its format and where its samples lie. Every length in the file is checked
// against the image's size, so a cut or lying file yields fewer samples or none, never a read past the end.

#include <cstddef>
#include <cstdint>

namespace platform {

struct WaveImage {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
};

// False unless the image has a format chunk followed by a data chunk.
bool parseRiffWave(const uint8_t* bytes, size_t size, WaveImage* out);

// The size a RIFF image claims for itself (header included), 0 when it is no RIFF WAVE image.
size_t riffWaveClaimedSize(const uint8_t* bytes);

} // namespace platform
