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
#include "process/SettingsFolderLock.h"
#include "system/FileLock.h"
#include "system/SetAside.h"
#include "system/TerminationSignals.h"
#include "threads/KernelObjects.h"

namespace platform {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr auto kFolderLockWait = std::chrono::seconds(3);
constexpr int kLockAttempts = 5;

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
        return false; // it cannot be looked at
    std::string aside;
    std::string problem;
    if (!moveAside(path, aside, problem)) {
        std::fprintf(stderr, "nomlet2: %s; %s\n", why.c_str(), problem.c_str());
        return false;
    }
    std::fprintf(stderr, "nomlet2: %s; moved it aside to %s\n", why.c_str(), aside.c_str());
    return true;
}

// Checks and moves under a lock on the folder: two processes starting together must not both move, or
// the second would move away the lock file the first has just made, and both would run. A program
// that holds the folder for its run is alone there already.
bool setAsideOddLock(const std::string& folder, const std::string& path) {
    if (settingsFolderLock().heldHere(folder))
        return moveAsideUnlessOurs(path);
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
    // What cannot even be looked at (a name too long, say) cannot be moved either.
    std::string why;
    if (!isOurs(path, false, &why) && (why.empty() || !setAsideOddLock(folder, path)))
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

bool stillAt(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Opens and locks the lock file: the descriptor (-1 when the file cannot be had) and whether another
// process holds the lock. A file moved or removed between the open and the lock is no lock: the one
// now at the path is taken instead.
int lockNamed(const std::string& folder, const std::string& path, bool* taken) {
    *taken = false;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        int fd = openLockFile(folder, path);
        if (fd < 0)
            return -1;
        // flock locks belong to the open file, so a second open in this process conflicts as well.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            *taken = errno == EWOULDBLOCK;
            return fd;
        }
        if (stillAt(fd, path))
            return fd;
        close(fd);
    }
    return -1;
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
    int fd = -1;
    if (name && name[0]) {
        const std::string folder = platform::configDir();
        // The copy that holds the folder may have lost its lock files to whatever was done inside the
        // folder, so here nothing proves a name free.
        if (platform::settingsFolderLock().heldElsewhere(folder)) {
            alreadyExists = true;
        } else {
            if (platform::makeConfigDir(folder))
                fd = platform::lockNamed(folder, folder + "/" + platform::lockFileName(name), &alreadyExists);
            if (fd < 0) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        if (alreadyExists)
            platform::noteFolderInUse(folder);
    }
    HANDLE handle = platform::addKernelObject(std::make_shared<platform::NamedMutex>(fd));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
