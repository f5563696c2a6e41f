#include "platform/process.h"
#include "process/NamedMutex.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>

#include "ConfigDir.h"
#include "process/RuntimeDirectory.h"
#include "process/SettingsFolderLock.h"
#include "system/FileDescriptor.h"
#include "system/FolderLock.h"
#include "system/Messages.h"
#include "system/OwnLockFile.h"
#include "system/TerminationSignals.h"
#include "threads/KernelObjects.h"

namespace platform {
namespace {

constexpr auto kFolderLockWait = std::chrono::seconds(3);

// Holds the lock file open (and locked, when this handle was the first) until the handle is closed or
// the process ends. Not waitable: the game only asks whether the name was taken.
class NamedMutex : public KernelObject {
public:
    explicit NamedMutex(FileDescriptor file) : file_(std::move(file)) {}

    bool wait(const Deadline&) override { return false; }
    bool waitable() const override { return false; }

private:
    FileDescriptor file_;
};

// Where this run found a name taken already.
class FolderInUse {
public:
    void note(const std::string& folder) {
        std::lock_guard lock(mutex_);
        folder_ = folder;
    }
    std::string folder() const {
        std::lock_guard lock(mutex_);
        return folder_;
    }

private:
    mutable std::mutex mutex_;
    std::string folder_;
};

FolderInUse& folderInUse() {
    static FolderInUse inUse;
    return inUse;
}

// Opens and locks the lock file name in folder (open; shownFolder is its path): the file (not open when
// it cannot be had) and whether another process holds the lock. Where no lock can be had at all, the
// name counts as free.
FileDescriptor lockNamed(int folder, const std::string& shownFolder, const std::string& name, bool folderHeld,
                         bool* taken) {
    *taken = false;
    // Something odd at the name is moved aside under a lock on the folder: two processes starting
    // together must not both move, or the second would move away the lock file the first has just made,
    // and both would run. A program that holds the folder for its run is alone there already.
    FolderLock guard;
    const auto mayMend = [&] {
        if (folderHeld || guard.take(folder, shownFolder, kFolderLockWait) != FolderLock::Result::InUse)
            return true;
        tell("cannot lock {} to mend its lock file ({})", {shownFolder, std::strerror(EWOULDBLOCK)});
        return false;
    };
    bool locked = false;
    // flock locks belong to the open file, so a second open in this process conflicts as well.
    FileDescriptor file = lockOwnLockFile(
        folder, name, shownFolder, mayMend, [](int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; },
        &locked);
    *taken = file.ok() && !locked && errno == EWOULDBLOCK;
    return file;
}

// This run gives way to the copy that holds the folder.
void noteFolderInUse(const std::string& folder) {
    folderInUse().note(folder);
    endAtOnceOnTermination();
}

} // namespace

std::string settingsFolderInUse() {
    return folderInUse().folder();
}

} // namespace platform

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
    bool alreadyExists = false;
    platform::FileDescriptor file;
    if (name && name[0]) {
        const std::string folder = platform::configDir();
        const platform::SettingsFolderLock& run = platform::settingsFolderLock();
        // The copy that holds the folder may have lost its lock files to whatever was done inside the
        // folder, so here nothing proves a name free.
        if (run.heldElsewhere(folder)) {
            alreadyExists = true;
        } else {
            // Inside the folder this run holds; else inside the folder as it is now, opened for the call.
            platform::FileDescriptor opened;
            const int held = run.heldFolder(folder);
            if (held < 0 && platform::makeConfigDir(folder))
                opened.reset(platform::openConfigDir(folder));
            const int at = held >= 0 ? held : opened.get();
            if (at >= 0)
                file =
                    platform::lockNamed(at, folder, platform::lockFileName(name), held >= 0, &alreadyExists);
            if (!file.ok()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        if (alreadyExists)
            platform::noteFolderInUse(folder);
    }
    HANDLE handle = platform::addKernelObject(std::make_shared<platform::NamedMutex>(std::move(file)));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
