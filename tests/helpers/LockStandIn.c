/* Stands in for file systems whose locks and renames are not a local disk's, for the tests that run
 * the program whole: preloaded (LD_PRELOAD) in front of the C library's flock and renameat2.
 * NOMLET2_TEST_LOCKS chooses:
 *   nfs   flock is a whole-file fcntl lock, as the NFS client makes it for its lock service: an
 *         exclusive one needs a descriptor open for writing (else EBADF, so a folder, opened only for
 *         reading, never gets one), it belongs to the process, and closing any descriptor of the file
 *         in the process drops it;
 *   none  every lock is refused with ENOLCK, as on a server that keeps no locks;
 *   fuse  locks as on a local disk.
 * With each of the three a rename with any flag is refused with EINVAL, as the NFS client and most
 * FUSE file systems refuse it. Anything else leaves both calls as they are. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>

static int standsIn(const char* kind) {
    const char* locks = getenv("NOMLET2_TEST_LOCKS");
    return locks && strcmp(locks, kind) == 0;
}

int flock(int fd, int operation) {
    typedef int (*Flock)(int, int);
    static Flock real = NULL;
    if (standsIn("none")) {
        errno = ENOLCK;
        return -1;
    }
    if (standsIn("nfs")) {
        struct flock lock;
        memset(&lock, 0, sizeof lock);
        lock.l_type = (operation & LOCK_UN) ? F_UNLCK : (operation & LOCK_EX) ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(fd, (operation & LOCK_NB) ? F_SETLK : F_SETLKW, &lock) == 0)
            return 0;
        if (errno == EACCES || errno == EAGAIN)
            errno = EWOULDBLOCK;
        return -1;
    }
    if (!real)
        real = (Flock)dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    typedef int (*Renameat2)(int, const char*, int, const char*, unsigned int);
    static Renameat2 real = NULL;
    if (flags != 0 && (standsIn("nfs") || standsIn("none") || standsIn("fuse"))) {
        errno = EINVAL;
        return -1;
    }
    if (!real)
        real = (Renameat2)dlsym(RTLD_NEXT, "renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}
