#include "process/SettingsFolderLock.h"

#include "ConfigDir.h"
#include "system/FileLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {
// Code that mends the folder's lock files locks the folder for a moment as well.
constexpr auto kMomentaryHold = std::chrono::milliseconds(250);
} // namespace

SettingsFolderLock::~SettingsFolderLock() {
    if (fd_ >= 0)
        close(fd_);
}

SettingsFolderLock::State SettingsFolderLock::take(const std::string& folder, std::string* problem) {
    if (state_ != State::NotTaken)
        return state_;
    folder_ = folder;
    state_ = State::Failed;
    if (folder.empty()) {
        *problem = "there is no settings folder (HOME is not set)";
        return state_;
    }
    if (!makeConfigDir(folder)) {
        *problem = "cannot make the settings folder " + folder + " (" + std::strerror(errno) + ")";
        return state_;
    }
    // Close-on-exec, so a program we start (the help viewer) never keeps the folder after we end.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *problem = "cannot open the settings folder " + folder + " (" + std::strerror(errno) + ")";
        return state_;
    }
    if (lockFileWithin(fd, kMomentaryHold)) {
        fd_ = fd;
        state_ = State::Held;
        return state_;
    }
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
        state_ = State::InUse;
        return state_;
    }
    *problem = "cannot lock the settings folder " + folder + " (" + std::strerror(error) + ")";
    return state_;
}

SettingsFolderLock& settingsFolderLock() {
    static SettingsFolderLock lock;
    return lock;
}

} // namespace platform
