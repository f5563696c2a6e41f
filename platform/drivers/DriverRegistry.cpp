// The driver in use. Without one installed (tests, tools), the headless driver steps in, so the
// window system always has a clock and never waits on a host that is not there.

#include "Clock.h"
#include "Driver.h"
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
    current() = std::move(driver);
    if (current())
        setClock(current()->clock());
}

bool hasDriver() {
    return current() != nullptr;
}

} // namespace platform
