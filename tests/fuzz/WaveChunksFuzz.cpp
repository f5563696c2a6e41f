// Feeds arbitrary bytes to both WAVE chunk walks: the game's own and the one behind PlaySoundW.
// Each must stay inside the bytes it was given, and when the platform's finds samples the game's
// must find the very same ones.

#include "audio/RiffWave.h"
#include "sound/WaveChunks.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so ASan sees any read past its end.
    std::vector<uint8_t> file(data, data + size);
    const BYTE* samples = nullptr;
    DWORD sampleBytes = 0;
    BOOL found = findWaveSamples(file.data(), DWORD(file.size()), &samples, &sampleBytes);
    if (found && (samples < file.data() || samples + sampleBytes > file.data() + file.size()))
        std::abort();

    platform::WaveImage wave;
    if (!platform::parseRiffWave(file.data(), file.size(), &wave))
        return 0;
    if (wave.samples < file.data() || wave.samples + wave.sampleBytes > file.data() + file.size())
        std::abort();
    if (!found || wave.samples != samples || wave.sampleBytes != sampleBytes)
        std::abort();
    return 0;
}
