#pragma once
// What the command line and the environment chose for this run, kept for the drivers. The command line
// wins over the environment.

#include <string>
#include <vector>

namespace platform {

struct DeviceProfile;

// Whether the shell's menu-bar module is there: as the device comes, or asked for either way.
enum class ShellChoice { Device, Default, None };

struct StartupOptions {
    std::string device = "portrait"; // a name deviceProfileByName knows
    std::string driver = "sdl";      // "sdl" or "headless"
    std::string script;              // headless script file, empty for none
    ShellChoice shell = ShellChoice::Device;
    bool showHelp = false;
};

// Reads the variables through getVariable (null when unset) and then the arguments (without the
// program name). False with a message in error for an unknown option, a missing value or a bad name;
// a bad environment value is only reported in warnings and left at its default.
using VariableReader = const char* (*)(const char* name);
bool parseStartupOptions(const std::vector<std::string>& arguments, VariableReader getVariable,
                         StartupOptions* options, std::string* error, std::vector<std::string>* warnings);

const char* startupUsage();

const StartupOptions& startupOptions();
// Whether the run goes without the shell's menu-bar module on that device.
bool shellModuleAbsent(const StartupOptions& options, const DeviceProfile& device);
// Stores the options and applies what the core itself decides: the device profile and the shell module.
void applyStartupOptions(const StartupOptions& options);

} // namespace platform
