/*
 * Parses run options from environment variables and then the command line into one StartupOptions,
 * and stores and applies the result. The choices table ties each value-taking option to its
 * variable, a validity check and a setter, so both sources share the same checks. Environment
 * values are stored first, so a later argument overwrites them. applyStartupOptions then sets the
 * device profile and marks the shell module present or absent.
 */
#include "StartupOptions.h"

#include "DeviceProfile.h"
#include "process/BuiltinModules.h"

namespace platform {
namespace {

constexpr char16_t kShellModule[] = u"aygshell.dll";

StartupOptions current;

bool isDriver(const std::string& name) {
    return name == "sdl" || name == "headless";
}

// A device name is valid exactly when deviceProfileByName accepts it; the filled profile is thrown
// away.
bool isDevice(const std::string& name) {
    DeviceProfile profile;
    return deviceProfileByName(name.c_str(), &profile);
}

bool isShell(const std::string& name) {
    return name == "none" || name == "default";
}

struct Choice {
    const char* option;
    const char* variable;
    bool (*valid)(const std::string&);
    void (*store)(StartupOptions&, const std::string&);
};

// Each of these takes one value; --script, --help and --headless are handled outside this table.
const Choice kChoices[] = {
    {"--device", "NOMLET2_DEVICE", isDevice, [](StartupOptions& o, const std::string& v) { o.device = v; }},
    {"--driver", "NOMLET2_DRIVER", isDriver, [](StartupOptions& o, const std::string& v) { o.driver = v; }},
    {"--shell", "NOMLET2_SHELL", isShell,
     [](StartupOptions& o, const std::string& v) {
         o.shell = v == "none" ? ShellChoice::None : ShellChoice::Default;
     }},
};

const Choice* choiceFor(const std::string& option) {
    for (const Choice& choice : kChoices)
        if (option == choice.option)
            return &choice;
    return nullptr;
}

} // namespace

bool parseStartupOptions(const std::vector<std::string>& arguments, VariableReader getVariable,
                         StartupOptions* options, std::string* error, std::vector<std::string>* warnings) {
    StartupOptions parsed;
    bool driverOnCommandLine = false;
    for (const Choice& choice : kChoices) {
        // An unset or empty variable leaves the default; an invalid one is only reported in
        // warnings, when given, and parsing goes on.
        const char* value = getVariable ? getVariable(choice.variable) : nullptr;
        if (!value || !value[0])
            continue;
        if (choice.valid(value))
            choice.store(parsed, value);
        else if (warnings)
            warnings->push_back(std::string("ignoring ") + choice.variable + "=" + value);
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            parsed.showHelp = true;
            continue;
        }
        if (argument == "--headless") {
            parsed.driver = "headless";
            driverOnCommandLine = true;
            continue;
        }
        // Any other argument must be a table option or --script, both of which consume the next
        // argument as their value, e.g. --device landscape.
        const Choice* choice = choiceFor(argument);
        bool takesValue = choice || argument == "--script";
        if (!takesValue) {
            *error = "unknown option '" + argument + "'";
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = "option " + argument + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        if (!choice) {
            // An empty name would mean "no script" and start the interactive game instead.
            if (value.empty()) {
                *error = "option " + argument + " needs a file";
                return false;
            }
            parsed.script = value;
            continue;
        }
        if (!choice->valid(value)) {
            *error = "unknown value '" + value + "' for " + argument;
            return false;
        }
        choice->store(parsed, value);
        // Only the command line counts here, so a driver chosen through the environment is
        // silently overridden by --script.
        driverOnCommandLine = driverOnCommandLine || argument == "--driver";
    }
    // A script is fed through the headless driver only; an explicit other driver is a mistake.
    if (!parsed.script.empty()) {
        // For example, --script run.txt --driver sdl fails, while --script run.txt alone or with
        // --headless runs headless.
        if (driverOnCommandLine && parsed.driver != "headless") {
            *error = "--script runs under the headless driver, not --driver " + parsed.driver;
            return false;
        }
        parsed.driver = "headless";
    }
    *options = parsed;
    return true;
}

const char* startupUsage() {
    return "usage: nomlet2 [--device portrait|landscape|tall|noversion|oldversion|WIDTHxHEIGHT]\n"
           "               [--driver sdl|headless] [--headless] [--script FILE] [--shell default|none] "
           "[--help]\n";
}

const StartupOptions& startupOptions() {
    return current;
}

// Default keeps the module and None drops it on any device; Device follows the profile's
// menuBarShell flag.
bool shellModuleAbsent(const StartupOptions& options, const DeviceProfile& device) {
    switch (options.shell) {
    case ShellChoice::Default:
        return false;
    case ShellChoice::None:
        return true;
    case ShellChoice::Device:
        break;
    }
    return !device.menuBarShell;
}

void applyStartupOptions(const StartupOptions& options) {
    current = options;
    DeviceProfile profile;
    // An unknown device name keeps the current profile; the shell decision reads the profile in
    // force after this step, so it must come second.
    if (deviceProfileByName(options.device.c_str(), &profile))
        setDeviceProfile(profile);
    setBuiltinModuleAbsent(kShellModule, shellModuleAbsent(options, deviceProfile()));
}

} // namespace platform
