// The process entry: reads the run's options, sets up the core and hands over to the game's WinMain.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConfigDir.h"
#include "DriverStartup.h"
#include "StartupOptions.h"
#include "platform/platform.h"
#include "process/SettingsFolderLock.h"
#include "system/Messages.h"
#include "system/ProgramInstance.h"
#include "system/SettingsOwnerRun.h"
#include "system/StandardStreams.h"
#include "system/TerminationSignals.h"

namespace {
constexpr int kUsageExitCode = 2;
constexpr int kNoDriverExitCode = 1;
// A standard stream (stdin, stdout or stderr) is closed and not even /dev/null could stand in for
// it; nothing is said, since stderr may be the one closed.
constexpr int kNoStreamsExitCode = 1;
constexpr int kRootNotGivenUpExitCode = 1;
constexpr int kShowCommand = 5; // SW_SHOW
constexpr char kProgramName[] = "nomlet2";
} // namespace

int main(int argc, char** argv) {
    // Before anything opens a file, so that none takes the number of a closed stream.
    if (!platform::openClosedStandardStreams())
        return kNoStreamsExitCode;
    // So that not even the first message can end the run when nobody reads stderr.
    platform::ignoreBrokenPipes();
    platform::setProgramName(kProgramName);
    // Before the options are read, so that nothing (a script, the settings, the display) is opened as
    // root in another user's home.
    if (!platform::runAsSettingsOwner())
        return kRootNotGivenUpExitCode;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    platform::StartupOptions options;
    std::string error;
    std::vector<std::string> warnings;
    bool parsed = platform::parseStartupOptions(
        arguments, [](const char* name) -> const char* { return std::getenv(name); }, &options, &error,
        &warnings);
    // The options' own problems quote what was given: each is escaped whole.
    for (const std::string& warning : warnings)
        platform::tell("{}", {warning});
    if (!parsed) {
        platform::tell("{}", {error});
        std::fputs(platform::startupUsage(), stderr);
        return kUsageExitCode;
    }
    if (options.showHelp) {
        std::fputs(platform::startupUsage(), stdout);
        return 0;
    }
    platform::applyStartupOptions(options);
    // Before the driver starts, so a request during start-up is kept for the loop.
    platform::catchTerminationSignals();
    if (!platform::startDriver(options, &error)) {
        // What it quotes is escaped already.
        platform::tellShown(error);
        // Under a script the only way to fail here is a script that cannot be used: a usage error.
        return options.script.empty() ? kNoDriverExitCode : kUsageExitCode;
    }
    // Held for the whole run, so that no second copy saves into the folder beside this one; a copy that
    // finds it held gives way by the game's own check. A folder that cannot be used is said once, and
    // the game plays without it.
    platform::settingsFolderLock().take(platform::configDir());
    platform::meetOtherCopies();
    // Every option is the platform's own, so the game's command line is empty.
    static WCHAR commandLine[] = u"";
    return platform::finishRun(WinMain(platform::programInstance(), nullptr, commandLine, kShowCommand));
}
