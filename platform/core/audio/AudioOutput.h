#pragma once
// The narrow seam between the sound calls and the host's audio. A driver opens streams of 8-bit
// unsigned mono samples at a fixed rate; the core keeps every queue, flag and timing decision.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Which call the samples came from: the handheld had a wave device and a system-sound path.
enum class AudioPath { WaveOut, SystemSound };

class AudioStream {
public:
    // Closing the stream cuts whatever it still holds.
    virtual ~AudioStream() = default;
    // Queues samples behind those fed before. soundId names the resource they came from, 0 if none.
    virtual void feed(const uint8_t* samples, size_t count, uint32_t soundId) = 0;
    // Samples played since the stream opened, counting discarded ones; never more than were fed.
    virtual uint64_t consumed() = 0;
    // Drops every sample not yet played.
    virtual void discard() = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool available() = 0;
    // Null when the host has no audio.
    virtual std::unique_ptr<AudioStream> open(AudioPath path, uint32_t rate) = 0;
};

// The output in use: the one installed, else the driver's own.
AudioOutput& audioOutput();
// Installs an output (borrowed); null goes back to the driver's own. Close every device first.
void setAudioOutput(AudioOutput* output);

} // namespace platform
