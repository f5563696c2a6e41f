#include "platform/process.h"
#include "process/NamedMutex.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ConfigDir.h"
#include "process/RuntimeDirectory.h"
#include "system/FileLock.h"
#include "threads/KernelObjects.h"

namespace platform {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr auto kFolderLockWait = std::chrono::seconds(3);

// Holds the lock file open (and locked, when this handle was the first) until the handle is closed or
// the process ends. Not waitable: the game only asks whether the name was taken.
class NamedMutex : public KernelObject {
public:
    explicit NamedMutex(int fd) : fd_(fd) {}
    ~NamedMutex() override {
        if (fd_ >= 0)
            close(fd_);
    }

    bool wait(const Deadline&) override { return false; }
    bool waitable() const override { return false; }

private:
    int fd_;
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

// Moves what is at path aside when it is not a lock file of ours (a link, a folder, a FIFO, a device,
// another user's file), so that the lock is always a plain file.
bool moveAsideUnlessOurs(const std::string& path) {
    std::string why;
    if (isOurs(path, false, &why))
        return true;
    if (why.empty())
        why = path + " cannot be looked at";
    const std::string aside = path + ".bad";
    if (rename(path.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "nomlet2: %s; cannot move it aside (%s)\n", why.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(stderr, "nomlet2: %s; moved it aside to %s\n", why.c_str(), aside.c_str());
    return true;
}

// Checks and moves under a lock on the folder: two copies starting together must not both move, or
// the second would move away the lock file the first has just made, and both would run.
bool setAsideOddLock(const std::string& folder, const std::string& path) {
    const int guard = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (guard < 0 || !lockFileWithin(guard, kFolderLockWait)) {
        std::fprintf(stderr, "nomlet2: cannot lock %s to mend its lock file (%s)\n", folder.c_str(),
                     std::strerror(errno));
        if (guard >= 0)
            close(guard);
        return false;
    }
    const bool mended = moveAsideUnlessOurs(path);
    close(guard);
    return mended;
}

// The lock file at path in folder, opened (and made when missing); -1 when that cannot be done.
int openLockFile(const std::string& folder, const std::string& path) {
    std::string why;
    if (!isOurs(path, false, &why) && !setAsideOddLock(folder, path))
        return -1;
    // Close-on-exec, so a program we start (the help viewer) never keeps the lock after we end; no link
    // followed and no wait on whatever may have been put there since.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kLockFileMode);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string settingsFolderInUse() {
    return folderInUse().folder();
}

} // namespace platform

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
    bool alreadyExists = false;
    int fd = -1;
    if (name && name[0]) {
        const std::string folder = platform::configDir();
        if (platform::makeConfigDir(folder))
            fd = platform::openLockFile(folder, folder + "/" + platform::lockFileName(name));
        if (fd < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // flock locks belong to the open file, so a second open in this process conflicts as well.
        alreadyExists = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (alreadyExists)
            platform::folderInUse().note(folder);
    }
    HANDLE handle = platform::addKernelObject(std::make_shared<platform::NamedMutex>(fd));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
