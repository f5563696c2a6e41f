#include "process/NamedMutex.h"
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>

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

// A lock file this process holds: its folder (device and inode) and name.
using HeldName = std::tuple<dev_t, ino_t, std::string>;

// The lock files this process holds. Asked for again, such a name is taken without a second descriptor
// of its file: on NFS flock is the client's whole-file fcntl lock, which belongs to the process, so a
// second open there would not conflict, and closing it would drop the lock for every handle.
class HeldNames {
public:
    void add(const HeldName& name) {
        std::lock_guard lock(mutex_);
        names_.insert(name);
    }
    bool holds(const HeldName& name) const {
        std::lock_guard lock(mutex_);
        return names_.count(name) != 0;
    }
    void remove(const HeldName& name) {
        std::lock_guard lock(mutex_);
        names_.erase(name);
    }

private:
    mutable std::mutex mutex_;
    std::set<HeldName> names_;
};

HeldNames& heldNames() {
    static auto* names = new HeldNames; // never destroyed: handles may close during exit
    return *names;
}

// Holds the lock file open and locked, when this handle was the one that took the name, until the
// handle is closed or the process ends. Not waitable: the game only asks whether the name was taken.
class NamedMutex : public KernelObject {
public:
    NamedMutex() = default;
    NamedMutex(FileDescriptor file, HeldName name) : file_(std::move(file)), name_(std::move(name)) {}
    // The file goes first: until then the name must still be found held here.
    ~NamedMutex() override {
        if (!file_.ok())
            return;
        file_.reset();
        heldNames().remove(name_);
    }

    bool wait(const Deadline&) override { return false; }
    bool waitable() const override { return false; }

private:
    FileDescriptor file_;
    HeldName name_;
};

// Where this run found a name taken already.
class FolderInUse {
public:
    void note(const std::string& folder) {
        std::lock_guard lock(mutex_);
        folder_ = folder;
    }
    std::optional<std::string> folder() const {
        std::lock_guard lock(mutex_);
        return folder_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::string> folder_;
};

FolderInUse& folderInUse() {
    static FolderInUse inUse;
    return inUse;
}

// Opens and locks the lock file name in folder (open; shownFolder is its path): the file (not open when
// it cannot be had, with problem saying why) and whether another process holds the lock. Where no lock
// can be had at all, the name counts as free.
FileDescriptor lockNamed(int folder, const std::string& shownFolder, const std::string& name, bool folderHeld,
                         bool* locked, bool* taken, std::string* problem) {
    *taken = false;
    // Something odd at the name is moved aside under a lock on the folder: two processes starting
    // together must not both move, or the second would move away the lock file the first has just made,
    // and both would run. A program that holds the folder for its run keeps every other mender out
    // already (where the file system keeps no locks nothing keeps them apart, and it mends all the same).
    FolderLock guard;
    const auto mayMend = [&] {
        return folderHeld || guard.take(folder, shownFolder, kFolderLockWait) != FolderLock::Result::InUse;
    };
    // Never a second descriptor of a lock file this process holds (see heldNames): on NFS closing it
    // would drop the lock.
    FileDescriptor file = lockOwnLockFile(
        folder, name, shownFolder, mayMend, [](int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }, locked,
        problem);
    *taken = file.ok() && !*locked && errno == EWOULDBLOCK;
    return file;
}

// The named mutex whose lock file is fileName in the open folder (shownFolder is its path): marks the
// name taken for every other process on the folder, or finds it taken (*alreadyExists). Null when its
// lock file cannot be had; problem then says why.
std::shared_ptr<NamedMutex> takeName(int folder, const std::string& shownFolder, const std::string& fileName,
                                     bool folderHeld, bool* alreadyExists, std::string* problem) {
    struct stat info {};
    if (fstat(folder, &info) != 0) {
        *problem = shownFolder + " cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    HeldName held(info.st_dev, info.st_ino, fileName);
    // One name at a time, so two threads never both open its file.
    static std::mutex taking;
    std::lock_guard lock(taking);
    if (heldNames().holds(held)) {
        *alreadyExists = true;
        return std::make_shared<NamedMutex>();
    }
    bool locked = false;
    FileDescriptor file =
        lockNamed(folder, shownFolder, std::get<2>(held), folderHeld, &locked, alreadyExists, problem);
    if (!file.ok())
        return nullptr;
    // Taken elsewhere, or where no locks are kept: this handle keeps nothing open.
    if (*alreadyExists || !locked)
        return std::make_shared<NamedMutex>();
    heldNames().add(held);
    return std::make_shared<NamedMutex>(std::move(file), std::move(held));
}

// The named mutex name for a settings folder this run may not use: its lock file lies in the user's
// runtime folder, named after the settings folder's path, so copies on that folder still meet there
// (and find each other's windows beside it). Where there is no runtime folder the name counts as free.
std::shared_ptr<NamedMutex> takeRuntimeName(const std::string& settingsFolder, const char16_t* name,
                                            bool* alreadyExists, std::string* problem) {
    const RuntimeFolder runtime = runtimeFolder();
    if (runtime.fd < 0)
        return std::make_shared<NamedMutex>();
    const std::string fileName = "folder-" + settingsFolderKey(settingsFolder) + "-" + lockFileName(name);
    return takeName(runtime.fd, runtime.path, fileName, false, alreadyExists, problem);
}

// The named mutex name for the run on folder, its settings folder: null when its lock file cannot be
// had, with problem saying why.
std::shared_ptr<NamedMutex> takeFolderName(const std::string& folder, const char16_t* name,
                                           bool* alreadyExists, std::string* problem) {
    const SettingsFolderLock& run = settingsFolderLock();
    // A folder that cannot be written or reached: the name is kept in the runtime folder instead, so
    // one copy still runs per settings folder.
    if (run.savesNothing(folder))
        return takeRuntimeName(folder, name, alreadyExists, problem);
    // The copy that holds the folder may have lost its lock files to whatever was done inside the
    // folder, so here nothing proves a name free.
    if (run.heldElsewhere(folder)) {
        *alreadyExists = true;
        return std::make_shared<NamedMutex>();
    }
    // Inside the folder this run holds; else inside the folder as it is now, opened for the call.
    FolderWalk opened;
    const int held = run.heldFolder(folder);
    if (held < 0)
        opened = openConfigDir(folder, true);
    const int at = held >= 0 ? held : opened.folder.get();
    if (at < 0) {
        *problem = opened.problem(folder);
        return nullptr;
    }
    return takeName(at, folder, lockFileName(name), held >= 0, alreadyExists, problem);
}

// This run gives way to the copy that holds the folder.
void noteFolderInUse(const std::string& folder) {
    folderInUse().note(folder);
    endAtOnceOnTermination();
}

} // namespace

std::optional<std::string> settingsFolderInUse() {
    return folderInUse().folder();
}

} // namespace platform

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
    bool alreadyExists = false;
    std::string problem;
    const bool named = name && name[0];
    const std::string folder = named ? platform::configDir() : std::string();
    std::shared_ptr<platform::NamedMutex> mutex =
        named ? platform::takeFolderName(folder, name, &alreadyExists, &problem)
              : std::make_shared<platform::NamedMutex>();
    // Now the run knows whether it gives way: one that does says only that.
    if (named && !alreadyExists)
        platform::settingsFolderLock().sayWhatItCosts();
    if (!mutex) {
        platform::tell("{}", {problem});
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (alreadyExists)
        platform::noteFolderInUse(folder);
    HANDLE handle = platform::addKernelObject(mutex);
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
