#include "ConfigDir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kAppFolder = "/nomlet2";
constexpr mode_t kOwnerOnly = 0700;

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

} // namespace

std::string configDir() {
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

bool makeConfigDir(const std::string& dir) {
    if (dir.empty()) {
        errno = ENOENT;
        return false;
    }
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, slash);
        if (mkdir(part.c_str(), kOwnerOnly) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    if (stat(dir.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

int openConfigDir(const std::string& dir) {
    return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace platform
