#include "DriverStartup.h"

#include "DeviceProfile.h"
#include "automation/HeadlessScript.h"
#include "headless/HeadlessDriver.h"
#include "process/RuntimeDirectory.h"
#include "sdl/SdlDriver.h"
#include "window/InstanceChannel.h"
#include "window/TaskBar.h"

#include <memory>

namespace platform {
namespace {
std::shared_ptr<HeadlessScript> runningScript;
constexpr int kScriptFailedExitCode = 1;
constexpr const char* kInstanceSocketName = "windows.sock";
} // namespace

bool startDriver(const StartupOptions& options, std::string* error) {
    SIZE screen{deviceProfile().width, deviceProfile().height};
    if (options.driver == "headless") {
        auto driver = std::make_unique<HeadlessDriver>();
        if (!options.script.empty()) {
            auto script = std::make_shared<HeadlessScript>();
            if (!script->load(options.script, error))
                return false;
            VirtualClock* clock = &driver->virtualClock();
            driver->setWaitHandler([script, clock](InputSink& sink, std::optional<uint32_t> deadline) {
                script->onWait(sink, deadline, *clock);
            });
            runningScript = script;
        }
        installDriver(std::move(driver));
        TaskBar::start();
        return true;
    }
    std::unique_ptr<SdlDriver> driver = SdlDriver::open(screen, error);
    if (!driver)
        return false;
    installDriver(std::move(driver));
    // Copies on the desktop find each other; headless runs stay private, so a test never raises
    // (or gives way to) the copy someone is playing.
    if (std::string directory = runtimeDirectory(); !directory.empty())
        instanceChannel().open(directory + "/" + kInstanceSocketName);
    TaskBar::start();
    return true;
}

int finishRun(int programResult) {
    if (runningScript && runningScript->failures() > 0)
        return kScriptFailedExitCode;
    return programResult;
}

} // namespace platform
