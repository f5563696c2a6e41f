#include "system/FolderLock.h"

#include "system/OwnLockFile.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>

namespace platform {
namespace {

constexpr char kLockFileName[] = "settings.lock";

// Locks fd at once, or within wait when another process holds it. False with errno EWOULDBLOCK when
// it stays held, or another errno when it cannot be locked at all.
bool lockWithin(int fd, std::chrono::milliseconds wait, FolderLock::Wait waitFor) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return false;
    errno = EWOULDBLOCK;
    return wait.count() > 0 && waitFor(fd, wait);
}

// What flock answers where the file system keeps no locks at all, for a regular file.
bool keepsNoLocks(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

} // namespace

FolderLock::Result FolderLock::take(int folder, const std::string& shownFolder,
                                    std::chrono::milliseconds wait, Wait waitFor) {
    release();
    problem_.clear();
    if (lockWithin(folder, wait, waitFor)) {
        lockedFolder_ = folder;
        return Result::Held;
    }
    if (errno == EWOULDBLOCK)
        return Result::InUse;
    return lockFile(folder, shownFolder, wait, waitFor);
}

FolderLock::Result FolderLock::lockFile(int folder, const std::string& shownFolder,
                                        std::chrono::milliseconds wait, Wait waitFor) {
    bool locked = false;
    std::string problem;
    FileDescriptor file = lockOwnLockFile(
        folder, kLockFileName, shownFolder, [] { return true; },
        [wait, waitFor](int fd) { return lockWithin(fd, wait, waitFor); }, &locked, &problem);
    if (locked) {
        file_ = std::move(file);
        return Result::Held;
    }
    const int error = errno;
    if (!file.ok()) {
        problem_ = problem;
        return Result::Failed;
    }
    if (error == EWOULDBLOCK)
        return Result::InUse;
    if (keepsNoLocks(error)) {
        problem_ = std::string("its file system keeps no locks (") + std::strerror(error) + ")";
        return Result::NoLocks;
    }
    problem_ = shownFolder + "/" + kLockFileName + " cannot be locked (" + std::strerror(error) + ")";
    return Result::Failed;
}

void FolderLock::release() {
    if (lockedFolder_ >= 0)
        flock(lockedFolder_, LOCK_UN);
    lockedFolder_ = -1;
    file_.reset();
}

} // namespace platform
