#pragma once
// The system-sound path: one sound at a time, each at its own rate, on a stream of its own.

#include "AudioOutput.h"
#include "RiffWave.h"

#include <memory>
#include <mutex>

namespace platform {

class SystemSound {
public:
    static SystemSound& instance();

    // False when nothing was started: no audio, a format other than 8-bit mono PCM, or (keepCurrent)
    // a sound still playing.
    bool play(const WaveImage& wave, uint32_t soundId, bool keepCurrent);
    void stop();
    // Lets go of the stream, so a test can swap the output.
    void close();

private:
    std::mutex mutex_;
    std::unique_ptr<AudioStream> stream_;
    uint32_t rate_ = 0;
    uint64_t fed_ = 0;
};

} // namespace platform
