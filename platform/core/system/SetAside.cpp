#include "system/SetAside.h"

#include "system/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kMaxKeptCopies = 1000;
constexpr mode_t kPlaceholderMode = 0700;

// The file system knows no rename flags: NFS and FUSE answer EINVAL, older kernels the other two.
bool flagRefused(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// A second name for what is at from, then the first removed: link never replaces a name that is taken.
// False with errno EEXIST when to is taken, or another errno when no link can be made (a folder,
// another user's file under the kernel's link protection, a file system without links).
bool moveByLink(int folder, const char* from, const char* to) {
    if (linkat(folder, from, folder, to, 0) != 0)
        return false;
    if (unlinkat(folder, from, 0) == 0)
        return true;
    const int error = errno;
    unlinkat(folder, to, 0);
    errno = error;
    return false;
}

// The name taken first by a new empty thing of the same kind (so making it fails with EEXIST when it
// is taken), then replaced by a plain rename: that replaces a file only with a file and a folder only
// with an empty folder, and the placeholder is both.
bool moveOverPlaceholder(int folder, const char* from, const char* to) {
    struct stat info {};
    if (fstatat(folder, from, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const bool isFolder = S_ISDIR(info.st_mode);
    if (isFolder) {
        if (mkdirat(folder, to, kPlaceholderMode) != 0)
            return false;
    } else {
        FileDescriptor placeholder(
            openat(folder, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPlaceholderMode));
        if (!placeholder.ok())
            return false;
    }
    if (renameat(folder, from, folder, to) == 0)
        return true;
    const int error = errno;
    unlinkat(folder, to, isFolder ? AT_REMOVEDIR : 0);
    errno = error;
    return false;
}

} // namespace

bool setAside(const std::string& name, const std::function<bool(const std::string& kept)>& place,
              std::string& kept, std::string& problem) {
    for (int copy = 0; copy < kMaxKeptCopies; ++copy) {
        kept = name + ".bad";
        if (copy > 0)
            kept += '.' + std::to_string(copy);
        if (place(kept))
            return true;
        if (errno != EEXIST) {
            problem = "cannot keep " + name + " aside (" + std::strerror(errno) + ")";
            return false;
        }
    }
    problem = "too many files are kept beside " + name + " already";
    return false;
}

bool renameNoReplace(int folder, const std::string& from, const std::string& to) {
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (!flagRefused(errno))
        return false;
    if (moveByLink(folder, from.c_str(), to.c_str()))
        return true;
    if (errno == EEXIST || errno == ENOENT)
        return false;
    return moveOverPlaceholder(folder, from.c_str(), to.c_str());
}

bool moveAside(int folder, const std::string& name, std::string& kept, std::string& problem) {
    // Never over an earlier kept copy: the move refuses a name that is taken.
    return setAside(
        name, [folder, &name](const std::string& to) { return renameNoReplace(folder, name, to); }, kept,
        problem);
}

} // namespace platform
