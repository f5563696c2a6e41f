#include "AudioOutput.h"

#include "SystemSound.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<AudioOutput*> installed{nullptr};

} // namespace

AudioOutput& audioOutput() {
    AudioOutput* output = installed.load();
    return output ? *output : driverAudioOutput();
}

void setAudioOutput(AudioOutput* output) {
    // The system sound's stream belongs to the output it came from.
    SystemSound::instance().close();
    installed.store(output);
}

} // namespace platform
