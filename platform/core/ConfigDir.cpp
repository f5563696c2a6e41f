#include "ConfigDir.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kAppFolder = "/nomlet2";

// Set once at start, read by the store's saver thread too.
std::atomic<bool> rootsFolders{false};

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeDir() {
    std::string home = env("HOME");
    if (!home.empty())
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The folder the settings path is built from, and what is added to it.
struct SettingsBase {
    std::string folder;
    std::string added;
    bool fromHome;
};

SettingsBase settingsBase() {
    std::string own = env("NOMLET2_HOME");
    if (!own.empty())
        return {own, "", false};
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return {xdg, kAppFolder, false};
    return {homeDir(), std::string("/.config") + kAppFolder, true};
}

std::string unnormalisedConfigDir() {
    const SettingsBase base = settingsBase();
    return base.folder.empty() ? "" : base.folder + base.added;
}

} // namespace

std::string singleSlashed(const std::string& path) {
    std::string single;
    for (char c : path)
        if (c != '/' || single.empty() || single.back() != '/')
            single += c;
    if (single.size() > 1 && single.back() == '/')
        single.pop_back();
    return single;
}

std::string configDir() {
    return singleSlashed(unnormalisedConfigDir());
}

FolderWalk openConfigDir(const std::string& dir, bool make) {
    return walkToFolder(AT_FDCWD, "", dir, make, false, rootsFolders.load());
}

void keepToRootsFolders() {
    rootsFolders = true;
}

bool settingsPathFromHome() {
    return settingsBase().fromHome;
}

} // namespace platform
