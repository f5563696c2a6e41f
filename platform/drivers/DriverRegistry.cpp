// The driver in use. Without one installed (tests, tools), the headless driver steps in, so the
// window system always has a clock and never waits on a host that is not there.

#include "Clock.h"
#include "Driver.h"
#include "audio/SystemSound.h"
#include "headless/HeadlessDriver.h"

namespace platform {
namespace {
std::unique_ptr<Driver>& current() {
    static std::unique_ptr<Driver> instance;
    return instance;
}
} // namespace

Driver& driver() {
    if (!current())
        installDriver(std::make_unique<HeadlessDriver>());
    return *current();
}

void installDriver(std::unique_ptr<Driver> driver) {
    setClock(nullptr);
    AudioOutput* outgoingAudio = current() ? &current()->audioOutput() : nullptr;
    current() = std::move(driver);
    if (!current())
        return;
    setClock(current()->clock());
    // The system sound's stream would otherwise keep playing into the outgoing driver's audio.
    if (outgoingAudio && outgoingAudio != &current()->audioOutput())
        SystemSound::instance().close();
}

bool hasDriver() {
    return current() != nullptr;
}

} // namespace platform
