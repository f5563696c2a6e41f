#include "system/FolderOwner.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void giveToFolderOwner(int fd, int folderFd) {
    if (geteuid() != 0)
        return;
    struct stat folder {};
    if (fstat(folderFd, &folder) != 0)
        return;
    if (folder.st_uid == geteuid() && folder.st_gid == getegid())
        return;
    if (fchown(fd, folder.st_uid, folder.st_gid) != 0) {
        // A file system that keeps its owners fixed (a FUSE mount, root squashed on NFS): the file
        // stays as it was made, which the player's run then reports.
    }
}

} // namespace platform
