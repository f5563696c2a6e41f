#include "AudioOutput.h"

#include "Driver.h"
#include "ReplaceableService.h"
#include "SystemSound.h"

namespace platform {
namespace {

AudioOutput& driverOutput() {
    return driver().audioOutput();
}

constinit ReplaceableService<AudioOutput> current{driverOutput};

} // namespace

AudioOutput& audioOutput() {
    return current.get();
}

void setAudioOutput(AudioOutput* output) {
    // The system sound's stream belongs to the output it came from.
    SystemSound::instance().close();
    current.install(output);
}

} // namespace platform
