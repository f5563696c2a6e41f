#include "DriverStartup.h"

#include "DeviceProfile.h"
#include "automation/HeadlessScript.h"
#include "headless/HeadlessDriver.h"
#include "process/NamedMutex.h"
#include "process/SettingsFolderLock.h"
#include "sdl/SdlDriver.h"
#include "system/Messages.h"
#include "window/InstanceChannel.h"
#include "window/TaskBar.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {
std::shared_ptr<HeadlessScript> runningScript;
bool onDesktop = false;
constexpr int kScriptFailedExitCode = 1;
constexpr int kFolderInUseExitCode = 2;
// As for a script refused before it started: it was changed into one that makes no sense.
constexpr int kScriptRefusedExitCode = 2;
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
    onDesktop = true;
    TaskBar::start();
    return true;
}

void meetOtherCopies() {
    // Copies on the desktop find each other's windows; a headless run has none to bring to the front.
    if (!onDesktop)
        return;
    if (std::string path = instanceChannelPath(); !path.empty())
        instanceChannel().open(path);
}

int finishRun(int programResult) {
    const std::optional<std::string> folder = settingsFolderInUse();
    // A run that never asked for the game's name played all the same.
    if (!folder)
        settingsFolderLock().sayWhatItCosts();
    // The program gave way to the copy that holds the folder, so not one line of the script ran.
    if (runningScript && folder) {
        if (folder->empty())
            tell("another copy of the program is running without a settings folder; give this run a folder "
                 "of its own with NOMLET2_HOME");
        else
            tell("the settings folder {} is in use by another copy of the program; give this run a folder "
                 "of its own with NOMLET2_HOME",
                 {*folder});
        return kFolderInUseExitCode;
    }
    if (runningScript && runningScript->refused())
        return kScriptRefusedExitCode;
    if (folder) {
        const InstanceChannel& channel = instanceChannel();
        const char* window = channel.raisedAnother()  ? "brought its window to the front"
                             : channel.foundAnother() ? "its window could not be brought to the front"
                                                      : "its window could not be found";
        if (folder->empty())
            tell("another copy is already running without a settings folder; {}.", {window});
        else
            tell("another copy is already running on {}; {}.", {*folder, window});
        return programResult;
    }
    if (runningScript && runningScript->failures() > 0)
        return kScriptFailedExitCode;
    return programResult;
}

} // namespace platform
