#pragma once
// What the command line and the environment chose for this run, kept for the drivers. The command line
// wins over the environment.

#include <string>
#include <vector>

namespace platform {

struct StartupOptions {
    std::string device = "portrait"; // a name deviceProfileByName knows
    std::string driver = "sdl";      // "sdl" or "headless"
    std::string script;              // headless script file, empty for none
    bool shellAbsent = false;        // run without the shell's menu-bar module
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
// Stores the options and applies what the core itself decides: the device profile and the shell module.
void applyStartupOptions(const StartupOptions& options);

} // namespace platform
