#include "platform/process.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "process/RuntimeDirectory.h"
#include "threads/KernelObjects.h"

namespace platform {
namespace {

constexpr mode_t kLockFileMode = 0600;

// Holds the lock file open (and locked, when this handle was the first) until the handle is closed or
// the process ends. Not waitable: the game only asks whether the name was taken.
class NamedMutex : public KernelObject {
public:
    explicit NamedMutex(int fd) : fd_(fd) {}
    ~NamedMutex() override {
        if (fd_ >= 0)
            close(fd_);
    }

    bool wait(const Deadline&) override { return false; }
    bool waitable() const override { return false; }

private:
    int fd_;
};

// The lock file at path, opened as a lock of ours; one that is not what we made (a link, a folder, a
// FIFO, another user's) sends us to a private folder of our own instead.
int openLockFile(const std::string& path) {
    std::string why;
    std::string target = path;
    if (!isOurs(target, false, &why)) {
        std::string own = useOwnRuntimeDirectory("the lock " + why);
        if (own.empty())
            return -1;
        target = own + path.substr(path.rfind('/'));
    }
    // Close-on-exec, so a program we start (the help viewer) never keeps the lock after we end.
    return open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kLockFileMode);
}

} // namespace
} // namespace platform

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
    bool alreadyExists = false;
    int fd = -1;
    if (name && name[0]) {
        std::string directory = platform::runtimeDirectory();
        fd = directory.empty() ? -1 : platform::openLockFile(directory + "/" + platform::lockFileName(name));
        if (fd < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // flock locks belong to the open file, so a second open in this process conflicts as well.
        alreadyExists = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    HANDLE handle = platform::addKernelObject(std::make_shared<platform::NamedMutex>(fd));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(alreadyExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
