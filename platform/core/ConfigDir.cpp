#include "ConfigDir.h"

#include "system/FolderOwner.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kAppFolder = "/nomlet2";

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

std::string unnormalisedConfigDir() {
    std::string own = env("NOMLET2_HOME");
    if (!own.empty())
        return own;
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return xdg + kAppFolder;
    std::string home = homeDir();
    if (home.empty())
        return "";
    return home + "/.config" + kAppFolder;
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
    FolderWalk walk = walkToFolder(AT_FDCWD, "", dir, make);
    // Only where the run may make what is missing: a run that only reads changes nothing.
    if (make && walk.end == FolderWalk::End::Opened)
        giveBackFolder(walk.folder.get());
    return walk;
}

} // namespace platform
