#pragma once
// The headless driver's audio: records what each path played instead of sounding it. Samples play
// at their rate on the virtual clock, so a buffer finishes when the test moves the clock past it.

#include "audio/AudioOutput.h"

#include <mutex>
#include <vector>

namespace platform {

struct PlayedSound {
    AudioPath path;
    uint32_t startTime; // clock tick at which the first sample sounds
    uint32_t soundId;   // the resource's id for system sounds, 0 for wave output
    uint32_t rate;
    std::vector<uint8_t> samples;
};

class AudioRecorder : public AudioOutput {
public:
    // How many of the latest sounds played() keeps.
    static constexpr size_t kKeptSounds = 1024;

    bool available() override;
    std::unique_ptr<AudioStream> open(AudioPath path, uint32_t rate) override;

    // Off: the host has no audio, waveOutGetNumDevs answers 0 and every open fails.
    void setDeviceAvailable(bool available);
    // The sounds played since the last clear, oldest first; at most kKeptSounds of the latest.
    std::vector<PlayedSound> played() const;
    void clear();
    // Streams opened and not yet closed: a device left open shows here.
    int openStreams() const;

private:
    class Stream;
    void record(PlayedSound sound);

    mutable std::mutex mutex_;
    bool available_ = true;
    std::vector<PlayedSound> played_;
    int openStreams_ = 0;
};

} // namespace platform
