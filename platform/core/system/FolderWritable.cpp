#include "system/FolderWritable.h"

#include "system/FileDescriptor.h"
#include "system/UniqueFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kProbeMode = 0600;

// What a file system that makes no nameless files answers (an old kernel reads the flag as a folder).
bool makesNoNamelessFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

int folderWriteError(int folder, const std::string& probeStem) {
    if (faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    // Nameless, it leaves nothing behind even if the process is killed here.
    FileDescriptor nameless(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kProbeMode));
    if (nameless.ok())
        return 0;
    if (!makesNoNamelessFiles(errno))
        return errno;
    std::string name;
    FileDescriptor named(createUniqueFile(folder, probeStem, kProbeMode, &name));
    if (!named.ok())
        return errno;
    // Closed first: a FUSE file system keeps a file removed while open as a hidden one in the folder.
    named.reset();
    unlinkat(folder, name.c_str(), 0);
    return 0;
}

} // namespace platform
