#include "system/FolderLock.h"

#include "system/OwnLockFile.h"

#include <cerrno>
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

FolderLock::Result resultOf(int error) {
    return error == EWOULDBLOCK ? FolderLock::Result::InUse : FolderLock::Result::Unavailable;
}

} // namespace

FolderLock::Result FolderLock::take(int folder, const std::string& shownFolder,
                                    std::chrono::milliseconds wait, Wait waitFor) {
    release();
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
    FileDescriptor file = lockOwnLockFile(
        folder, kLockFileName, shownFolder, [] { return true; },
        [wait, waitFor](int fd) { return lockWithin(fd, wait, waitFor); }, &locked);
    if (!locked) {
        error_ = errno;
        return resultOf(error_);
    }
    file_ = std::move(file);
    return Result::Held;
}

void FolderLock::release() {
    if (lockedFolder_ >= 0)
        flock(lockedFolder_, LOCK_UN);
    lockedFolder_ = -1;
    file_.reset();
}

} // namespace platform
