#include "system/OwnLockFile.h"

#include "system/Messages.h"
#include "system/SetAside.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr int kLockAttempts = 5;

constexpr int kOpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The file at name when it is a lock file this run can use: a regular file it can open for reading
// and writing, whoever the file system says owns it. On some homes (sshfs without idmap, bindfs
// --force-user, CIFS mounted with another uid=) even the file this run has just made shows another
// owner, so the owner alone says nothing there; a lock file only has to take this run's lock. Otherwise
// why lies what is there (empty when nothing is there to mend, or it cannot even be looked at).
FileDescriptor openUsable(int folder, const std::string& name, std::string& why) {
    why.clear();
    struct stat info {};
    const bool found = fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (found) {
        if (S_ISLNK(info.st_mode))
            why = "is a symbolic link";
        else if (!S_ISREG(info.st_mode))
            why = "is not a file";
        if (!why.empty())
            return {};
    } else if (errno != ENOENT) {
        return {};
    }
    // No link followed and no wait on whatever may have been put there since; close-on-exec, so a
    // program we start (the help viewer) never keeps the lock after we end.
    FileDescriptor file(openat(folder, name.c_str(), kOpenFlags | O_CREAT, kLockFileMode));
    if (!file.ok()) {
        // A file the user may not open is mended (another user's, say); a folder that refuses a new one
        // is not.
        if (found && (errno == EACCES || errno == EPERM))
            why = std::string(info.st_uid != geteuid() ? "belongs to another user and " : "") +
                  "cannot be opened (" + std::strerror(errno) + ")";
        return file;
    }
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "is not a file";
        return {};
    }
    return file;
}

// A lock file another copy made since it looked: that one must not be kept away from the others.
bool isUsableLockFile(int folder, const std::string& name) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    FileDescriptor file(openat(folder, name.c_str(), kOpenFlags));
    return file.ok() && fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
}

bool stillAt(int fd, int folder, const std::string& name) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

FileDescriptor openOwnLockFile(int folder, const std::string& name, const std::string& shownFolder,
                               const std::function<bool()>& mayMend, std::string* problem) {
    const std::string shown = shownFolder + "/" + name;
    std::string why;
    FileDescriptor file = openUsable(folder, name, why);
    if (file.ok())
        return file;
    if (why.empty()) {
        *problem = shown + " cannot be opened (" + std::strerror(errno) + ")";
        return file;
    }
    if (!mayMend()) {
        *problem = shown + " " + why + "; it is left there while another process keeps the folder locked";
        errno = EWOULDBLOCK;
        return {};
    }
    std::string kept;
    std::string notKept;
    if (!moveAside(folder, name, kept, notKept)) {
        *problem = shown + " " + why + "; " + notKept;
        return {};
    }
    // Another copy may have moved it first and made a good one since, which was moved here: it goes back.
    if (isUsableLockFile(folder, kept))
        renameNoReplace(folder, kept, name);
    else
        tell("{} {}; moved it aside to {}", {shown, why, shownFolder + "/" + kept});
    file = openUsable(folder, name, why);
    if (!file.ok())
        *problem = shown + " " +
                   (why.empty() ? std::string("cannot be opened (") + std::strerror(errno) + ")" : why);
    return file;
}

FileDescriptor lockOwnLockFile(int folder, const std::string& name, const std::string& shownFolder,
                               const std::function<bool()>& mayMend, const std::function<bool(int fd)>& lock,
                               bool* locked, std::string* problem) {
    *locked = false;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        FileDescriptor file = openOwnLockFile(folder, name, shownFolder, mayMend, problem);
        if (!file.ok() || !lock(file.get()))
            return file;
        if (stillAt(file.get(), folder, name)) {
            *locked = true;
            return file;
        }
    }
    *problem = shownFolder + "/" + name + " kept being replaced while it was locked";
    errno = EBUSY;
    return {};
}

} // namespace platform
