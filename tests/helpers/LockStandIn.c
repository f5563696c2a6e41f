/* Stands in for file systems that are not a local disk, for the tests that run the program whole:
 * preloaded (LD_PRELOAD) in front of the C library's flock, renameat2, faccessat and stat calls, and of
 * setgroups and setresuid.
 * NOMLET2_TEST_LOCKS chooses:
 *   nfs    flock is a whole-file fcntl lock, as the NFS client makes it for its lock service: an
 *          exclusive one needs a descriptor open for writing (else EBADF, so a folder, opened only for
 *          reading, never gets one), it belongs to the process, and closing any descriptor of the file
 *          in the process drops it;
 *   none   every lock is refused with ENOLCK, as on a server that keeps no locks;
 *   fuse   locks as on a local disk;
 *   sshfs  as fuse, and faccessat says yes to everything, as the kernel does for a FUSE file system
 *          without an access check of its own (sshfs): only the server's answer to a real file tells.
 *          It makes no nameless (O_TMPFILE) files. NOMLET2_TEST_SHUT_FOLDER names a folder the server
 *          does not let the user enter: it opens all the same, as sshfs answers the open of any
 *          folder with success, but every name looked up or opened in it is refused with EACCES.
 * With each of them a rename with any flag is refused with EINVAL, as the NFS client and most FUSE
 * file systems refuse it. NOMLET2_TEST_SHOWN_OWNER names a folder whose files (and itself) all show
 * the owner 65534, as on bindfs --force-user=nobody, sshfs without idmap or CIFS mounted with another
 * uid=. NOMLET2_TEST_REFUSED=setgroups (or setresuid) refuses that call with EPERM, as a root without
 * the right to change its ids (a container's) is refused. NOMLET2_TEST_SETRESUID=seteuid makes setresuid
 * change only the effective uid and answer success, as a broken or intercepted call might: the real and
 * saved uids stay root's. Anything else leaves every call as it is. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#define SHOWN_OWNER 65534

static int standsIn(const char* kind) {
    const char* locks = getenv("NOMLET2_TEST_LOCKS");
    return locks && strcmp(locks, kind) == 0;
}

static void* real(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

int flock(int fd, int operation) {
    typedef int (*Flock)(int, int);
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
    return ((Flock)real("flock"))(fd, operation);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    typedef int (*Renameat2)(int, const char*, int, const char*, unsigned int);
    if (flags != 0 && (standsIn("nfs") || standsIn("none") || standsIn("fuse") || standsIn("sshfs"))) {
        errno = EINVAL;
        return -1;
    }
    return ((Renameat2)real("renameat2"))(fromFolder, from, toFolder, to, flags);
}

int faccessat(int folder, const char* path, int mode, int flags) {
    typedef int (*Faccessat)(int, const char*, int, int);
    if (standsIn("sshfs"))
        return 0;
    return ((Faccessat)real("faccessat"))(folder, path, mode, flags);
}

/* The path of what name names from folder (a descriptor, or AT_FDCWD), in full; empty when unknown. */
static void pathOf(int folder, const char* name, char* path) {
    path[0] = '\0';
    if (name && name[0] == '/') {
        snprintf(path, PATH_MAX, "%s", name);
        return;
    }
    char link[64];
    char base[PATH_MAX];
    ssize_t length;
    if (folder == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return;
        length = (ssize_t)strlen(base);
    } else {
        snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
        length = readlink(link, base, sizeof base - 1);
        if (length < 0)
            return;
    }
    base[length] = '\0';
    snprintf(path, PATH_MAX, "%s%s%s", base, name && name[0] ? "/" : "", name ? name : "");
}

/* Whether what name names from folder lies inside the folder the sshfs server does not let the user
 * enter; the folder itself (its own name, or "." in it) is not. */
static int insideShutFolder(int folder, const char* name) {
    const char* shut = getenv("NOMLET2_TEST_SHUT_FOLDER");
    if (!standsIn("sshfs") || !shut || !shut[0] || !name || !name[0] || strcmp(name, ".") == 0)
        return 0;
    char path[PATH_MAX];
    pathOf(folder, name, path);
    const size_t length = strlen(shut);
    return strncmp(path, shut, length) == 0 && path[length] == '/';
}

int openat(int folder, const char* name, int flags, ...) {
    typedef int (*Openat)(int, const char*, int, ...);
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list more;
        va_start(more, flags);
        mode = va_arg(more, mode_t);
        va_end(more);
    }
    if (standsIn("sshfs") && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (insideShutFolder(folder, name)) {
        errno = EACCES;
        return -1;
    }
    return ((Openat)real("openat"))(folder, name, flags, mode);
}

/* Shows the owner the chosen folder gives every file in it, when path lies there. */
static void showOwner(int result, const char* path, struct stat* info) {
    const char* folder = getenv("NOMLET2_TEST_SHOWN_OWNER");
    if (result != 0 || !folder || !folder[0] || !path[0])
        return;
    const size_t length = strlen(folder);
    if (strncmp(path, folder, length) == 0 && (path[length] == '\0' || path[length] == '/'))
        info->st_uid = SHOWN_OWNER;
}

int fstatat(int folder, const char* name, struct stat* info, int flags) {
    typedef int (*Fstatat)(int, const char*, struct stat*, int);
    if (insideShutFolder(folder, name)) {
        errno = EACCES;
        return -1;
    }
    const int result = ((Fstatat)real("fstatat"))(folder, name, info, flags);
    char path[PATH_MAX];
    pathOf(folder, name, path);
    showOwner(result, path, info);
    return result;
}

int fstat(int fd, struct stat* info) {
    typedef int (*Fstat)(int, struct stat*);
    const int result = ((Fstat)real("fstat"))(fd, info);
    char path[PATH_MAX];
    pathOf(fd, "", path);
    showOwner(result, path, info);
    return result;
}

int stat(const char* name, struct stat* info) {
    return fstatat(AT_FDCWD, name, info, 0);
}

int lstat(const char* name, struct stat* info) {
    return fstatat(AT_FDCWD, name, info, AT_SYMLINK_NOFOLLOW);
}

/* Whether NOMLET2_TEST_REFUSED names call; it then fails with EPERM. */
static int refused(const char* call) {
    const char* named = getenv("NOMLET2_TEST_REFUSED");
    if (!named || strcmp(named, call) != 0)
        return 0;
    errno = EPERM;
    return 1;
}

int setgroups(size_t size, const gid_t* list) {
    typedef int (*Setgroups)(size_t, const gid_t*);
    if (refused("setgroups"))
        return -1;
    return ((Setgroups)real("setgroups"))(size, list);
}

int setresuid(uid_t user, uid_t effective, uid_t saved) {
    typedef int (*Setresuid)(uid_t, uid_t, uid_t);
    const char* acts = getenv("NOMLET2_TEST_SETRESUID");
    if (refused("setresuid"))
        return -1;
    if (acts && strcmp(acts, "seteuid") == 0)
        return seteuid(effective);
    return ((Setresuid)real("setresuid"))(user, effective, saved);
}
