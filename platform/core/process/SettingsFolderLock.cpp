#include "process/SettingsFolderLock.h"

#include "ConfigDir.h"
#include "registry/RegistryStore.h"
#include "system/FolderWritable.h"
#include "system/Messages.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
// A process that does not hold the folder for a run (a tool's save, one mending a lock file) locks it
// only for a few file calls: a start waits up to this long for such a lock to go before it takes the
// holder for a running copy. (Those processes themselves wait up to 3 s for the folder.)
constexpr auto kMomentaryHold = std::chrono::milliseconds(250);

// Looked up in the folder to learn whether this user may enter it: the store's own name.
constexpr char kEntryProbe[] = "registry.reg";

// Errors that say this user may not write the folder at all, as against a passing failure.
bool refusesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The folder opened, or why this user may not enter it after all: a FUSE file system without an
// access check of its own (sshfs) opens any folder, and only its server's answer to a name looked up
// inside tells.
FolderWalk checkedEntry(FolderWalk walk) {
    struct stat info {};
    if (fstatat(walk.folder.get(), kEntryProbe, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return walk;
    const int error = errno;
    if (!refusesEntry(error))
        return walk;
    FolderWalk refused;
    refused.end = FolderWalk::End::NotEntered;
    refused.error = error;
    return refused;
}

} // namespace

SettingsFolderLock::State SettingsFolderLock::take(const std::string& folder) {
    if (state_ != State::NotTaken)
        return state_;
    folder_ = folder;
    std::string problem;
    FolderWalk walk;
    if (folder.empty()) {
        problem = "there is no settings folder (no NOMLET2_HOME, XDG_CONFIG_HOME or HOME is set, and the "
                  "password file gives no home)";
    } else {
        walk = openConfigDir(folder, true);
        if (walk.end == FolderWalk::End::Opened)
            walk = checkedEntry(std::move(walk));
        if (walk.end != FolderWalk::End::Opened)
            problem = walk.problem(folder);
    }
    if (!problem.empty()) {
        // Nothing can be saved there, so no two copies can save into it: the game still plays, and the
        // player knows the cost. The program's own lock keeps a second copy out (see NamedMutex).
        state_ = State::Closed;
        line_ = messageText("{}; the game runs on its default settings, and nothing is saved this run",
                            {problem});
        return state_;
    }
    opened_ = std::move(walk.folder);
    const FolderLock::Result result = lock_.take(opened_.get(), folder, kMomentaryHold);
    if (result == FolderLock::Result::InUse) {
        opened_.reset();
        state_ = State::InUse;
        return state_;
    }
    // Whatever the lock did, a folder that cannot be written is the cause that matters: the one line
    // says that, and nothing later tries to write there.
    const int error = folderWriteError(opened_.get(), kStoreTemporaryStem);
    if (refusesWriting(error)) {
        state_ = State::ReadOnly;
        line_ = messageText("the settings folder {} cannot be written ({}); the game runs, but its settings "
                            "and champions are not saved this run",
                            {folder, std::strerror(error)});
        return state_;
    }
    if (result == FolderLock::Result::Held) {
        state_ = State::Held;
        return state_;
    }
    // No lock costs a game: the run and its saves go on, and the player knows what is not kept out.
    state_ = State::Unguarded;
    line_ =
        messageText("cannot lock the settings folder {}: {}; the game runs all the same, but another copy "
                    "started on it is not kept out",
                    {folder, lock_.problem()});
    return state_;
}

void SettingsFolderLock::sayWhatItCosts() {
    if (!line_.empty())
        tellShown(line_);
    line_.clear();
}

int SettingsFolderLock::heldFolder(const std::string& folder) const {
    const bool used = state_ == State::Held || state_ == State::Unguarded || state_ == State::ReadOnly;
    return used && folder == folder_ ? opened_.get() : -1;
}

SettingsFolderLock& settingsFolderLock() {
    static auto* lock = new SettingsFolderLock;
    return *lock;
}

} // namespace platform
