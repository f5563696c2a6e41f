// Picks the audio output of the driver chosen by NOMLET2_DRIVER, until the drivers are chosen in one place.

#include "audio/AudioOutput.h"
#include "headless/AudioRecorder.h"
#include "sdl/SdlAudioOutput.h"

#include <cstdlib>
#include <cstring>

namespace platform {

AudioOutput& driverAudioOutput() {
    // Never destroyed: SDL's audio thread may render until the process ends.
    static AudioOutput* output = []() -> AudioOutput* {
        const char* driver = std::getenv("NOMLET2_DRIVER");
        if (driver && std::strcmp(driver, "headless") == 0)
            return new AudioRecorder;
        return new SdlAudioOutput;
    }();
    return *output;
}

} // namespace platform
