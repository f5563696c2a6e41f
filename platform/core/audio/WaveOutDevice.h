#pragma once
// One open wave output device: a FIFO of the caller's headers in front of an audio stream. A header is
// done once the stream has consumed its last sample; the flags are brought up to date on every call.

#include "AudioOutput.h"
#include "platform/sound.h"

#include <deque>
#include <memory>

namespace platform {

class WaveOutDevice {
public:
    explicit WaveOutDevice(std::unique_ptr<AudioStream> stream);

    MMRESULT prepare(WAVEHDR* header);
    MMRESULT unprepare(WAVEHDR* header);
    MMRESULT write(WAVEHDR* header);
    MMRESULT reset();
    // True while headers are queued.
    bool busy();

private:
    struct Queued {
        WAVEHDR* header;
        uint64_t end; // the stream position at which its last sample has played
    };

    void settle();
    bool isQueued(const WAVEHDR* header) const;

    std::unique_ptr<AudioStream> stream_;
    std::deque<Queued> queue_;
    uint64_t fed_ = 0;
};

} // namespace platform
