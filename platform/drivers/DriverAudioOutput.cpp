// Picks the audio output of the chosen driver, until the drivers are chosen in one place.

#include "StartupOptions.h"
#include "audio/AudioOutput.h"
#include "headless/AudioRecorder.h"
#include "sdl/SdlAudioOutput.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// The command line as the entry stored it; programs without that entry (tests, tools) go by the variable.
bool headlessChosen() {
    const char* variable = std::getenv("NOMLET2_DRIVER");
    return startupOptions().driver == "headless" || (variable && std::string_view(variable) == "headless");
}

} // namespace

AudioOutput& driverAudioOutput() {
    // Never destroyed: SDL's audio thread may render until the process ends.
    static AudioOutput* output = headlessChosen() ? static_cast<AudioOutput*>(new AudioRecorder)
                                                  : static_cast<AudioOutput*>(new SdlAudioOutput);
    return *output;
}

} // namespace platform
