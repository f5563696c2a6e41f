/* Stands in for file systems whose locks are not a local disk's, for the tests that run the program
 * whole: preloaded (LD_PRELOAD) in front of the C library's flock. NOMLET2_TEST_LOCKS chooses:
 *   nfs   an exclusive lock needs a descriptor open for writing, else EBADF: NFS hands flock to its
 *         lock service's byte-range locks, which a folder (opened only for reading) never gets;
 *   none  every lock is refused with ENOLCK, as on a server that keeps no locks.
 * Anything else leaves flock as it is. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>

int flock(int fd, int operation) {
    typedef int (*Flock)(int, int);
    static Flock real = NULL;
    const char* locks = getenv("NOMLET2_TEST_LOCKS");
    if (locks && strcmp(locks, "none") == 0) {
        errno = ENOLCK;
        return -1;
    }
    if (locks && strcmp(locks, "nfs") == 0 && (operation & LOCK_EX)) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
    }
    if (!real)
        real = (Flock)dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}
