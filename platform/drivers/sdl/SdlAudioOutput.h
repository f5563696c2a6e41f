#pragma once
// The host's audio through SDL: one device, fed by the core's mixer from SDL's audio thread.

#include "audio/AudioOutput.h"
#include "audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput() = default;
    // Close every stream first.
    ~SdlAudioOutput() override;

    bool available() override;
    std::unique_ptr<AudioStream> open(AudioPath path, uint32_t rate) override;

private:
    // Opens the device the first time it is needed; a failure is final, and told once.
    bool start();
    void openDevice();
    // SDL's device id, 0 when the host has none.
    uint32_t openHostDevice();

    std::once_flag started_;
    uint32_t device_ = 0; // SDL's device id, 0 when there is none
    std::unique_ptr<Mixer> mixer_;
};

} // namespace platform
