#pragma once
// The lock that keeps copies of the program on one settings folder apart, taken on the open folder.
// It is a lock on the folder itself where the file system allows that. Where it refuses (NFS makes
// flock a lock of its own lock service, which takes only a descriptor open for writing, and a folder
// opens only for reading: EBADF; other file systems answer EOPNOTSUPP, EINVAL or ENOSYS), it is a lock
// on "settings.lock" in the folder, opened for writing; whatever wrong stands at that name (a link, a
// folder, another user's file) is moved aside first. The caller decides how to go on where the file
// system keeps no locks at all (a server without a lock service answers ENOLCK) or the lock file
// cannot be had.

#include "system/FileDescriptor.h"
#include "system/FileLock.h"

#include <chrono>
#include <string>

namespace platform {

class FolderLock {
public:
    // NoLocks: the file system keeps no locks. Failed: the lock file cannot be had or locked otherwise.
    enum class Result { Held, InUse, NoLocks, Failed };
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
    // Why the lock could not be had (NoLocks, Failed), in words that name the cause.
    const std::string& problem() const { return problem_; }
    void release();

private:
    Result lockFile(int folder, const std::string& shownFolder, std::chrono::milliseconds wait, Wait waitFor);

    int lockedFolder_ = -1; // the folder, when it is what is locked
    FileDescriptor file_;   // the lock file, when the folder could not be locked itself
    std::string problem_;
};

} // namespace platform
