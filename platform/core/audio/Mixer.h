#pragma once
// Mixes every open stream into the host's one output: 8-bit unsigned samples at each stream's rate,
// resampled linearly to signed 16-bit mono at the host's rate. Thread-safe: the host's audio thread
// renders while the sound calls feed.

#include "AudioOutput.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class Mixer {
public:
    explicit Mixer(uint32_t outputRate);

    std::unique_ptr<AudioStream> open(uint32_t rate);
    void render(int16_t* out, size_t frames);

private:
    class Channel;

    void remove(Channel* channel);

    uint32_t outputRate_;
    std::mutex mutex_;
    std::vector<Channel*> channels_;
};

} // namespace platform
