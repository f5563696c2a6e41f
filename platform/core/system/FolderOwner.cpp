#include "system/FolderOwner.h"

#include "system/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool isRunningUsers(int fd, struct stat& info) {
    return fstat(fd, &info) == 0 && info.st_uid == geteuid();
}

} // namespace

void giveToFolderOwner(int fd, int folderFd) {
    const int error = errno;
    struct stat folder {};
    struct stat file {};
    const bool differs = fstat(folderFd, &folder) == 0 && folder.st_uid != geteuid() &&
                         fstat(fd, &file) == 0 &&
                         (file.st_uid != folder.st_uid || file.st_gid != folder.st_gid);
    if (differs && fchown(fd, folder.st_uid, folder.st_gid) == 0)
        return;
    // Refused by all but root, and by file systems that keep their own owners: the file stays as made,
    // and the caller's errno as it was.
    errno = error;
}

void giveMadeFolder(int folderFd, const std::string& name) {
    const int error = errno;
    FileDescriptor made(openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (made.ok() && isRunningUsers(made.get(), info) && S_ISDIR(info.st_mode))
        giveToFolderOwner(made.get(), folderFd);
    errno = error;
}

void giveBackFile(int fd, int folderFd, const std::string& name) {
    const int error = errno;
    struct stat file {};
    struct stat named {};
    // One link first, then that link at the name: a second name elsewhere would show in the count.
    if (isRunningUsers(fd, file) && S_ISREG(file.st_mode) && file.st_nlink == 1 &&
        fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == file.st_dev &&
        named.st_ino == file.st_ino)
        giveToFolderOwner(fd, folderFd);
    errno = error;
}

void giveBackFolder(int fd) {
    const int error = errno;
    struct stat folder {};
    if (isRunningUsers(fd, folder) && S_ISDIR(folder.st_mode)) {
        FileDescriptor above(openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (above.ok())
            giveToFolderOwner(fd, above.get());
    }
    errno = error;
}

} // namespace platform
