#include "process/SettingsFolderLock.h"

#include "ConfigDir.h"
#include "system/Messages.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {
namespace {
// Code that mends the folder's lock files locks the folder for a moment as well.
constexpr auto kMomentaryHold = std::chrono::milliseconds(250);
} // namespace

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
        *problem = messageText("cannot make the settings folder {} ({})", {folder, std::strerror(errno)});
        return state_;
    }
    opened_.reset(openConfigDir(folder));
    if (!opened_.ok()) {
        *problem = messageText("cannot open the settings folder {} ({})", {folder, std::strerror(errno)});
        return state_;
    }
    switch (lock_.take(opened_.get(), folder, kMomentaryHold)) {
    case FolderLock::Result::Held:
        state_ = State::Held;
        break;
    case FolderLock::Result::InUse:
        opened_.reset();
        state_ = State::InUse;
        break;
    case FolderLock::Result::Unavailable:
        // No lock costs a game: the run and its saves go on, and the player knows what is not kept out.
        state_ = State::Unguarded;
        tell("cannot lock the settings folder {} ({}); the game runs all the same, but another copy "
             "started on it is not kept out",
             {folder, std::strerror(lock_.error())});
        break;
    }
    return state_;
}

int SettingsFolderLock::heldFolder(const std::string& folder) const {
    const bool used = state_ == State::Held || state_ == State::Unguarded;
    return used && folder == folder_ ? opened_.get() : -1;
}

SettingsFolderLock& settingsFolderLock() {
    static auto* lock = new SettingsFolderLock;
    return *lock;
}

} // namespace platform
