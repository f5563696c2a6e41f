#pragma once
// The lock that keeps copies of the program on one settings folder apart, taken on the open folder.
// It is a lock on the folder itself where the file system allows that. Where it refuses (NFS makes
// flock a lock of its own lock service, which takes only a descriptor open for writing, and a folder
// opens only for reading: EBADF; other file systems answer EOPNOTSUPP, EINVAL or ENOSYS), it is a lock
// on "settings.lock" in the folder, opened for writing. Where not even that can be had (a server that
// keeps no locks answers ENOLCK), the lock is unavailable and the caller decides how to go on.

#include "system/FileDescriptor.h"
#include "system/FileLock.h"

#include <chrono>
#include <string>

namespace platform {

class FolderLock {
public:
    enum class Result { Held, InUse, Unavailable };
    // Waits for a lock another process holds on fd: true once it is ours.
    using Wait = bool (*)(int fd, std::chrono::milliseconds wait);

    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Locks folder (an open descriptor, borrowed: it must stay open while the lock is held), waiting
    // up to wait with waitFor when another process holds it. shownFolder names it in what is told.
    Result take(int folder, const std::string& shownFolder, std::chrono::milliseconds wait,
                Wait waitFor = lockFileWithin);
    // Why the lock was unavailable (an errno value).
    int error() const { return error_; }
    void release();

private:
    Result lockFile(int folder, const std::string& shownFolder, std::chrono::milliseconds wait, Wait waitFor);

    int lockedFolder_ = -1; // the folder, when it is what is locked
    FileDescriptor file_;   // the lock file, when the folder could not be locked itself
    int error_ = 0;
};

} // namespace platform
