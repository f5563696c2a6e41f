/*
 * Retries a non-blocking exclusive flock every 10 milliseconds until it holds or the deadline
 * passes; EINTR counts as busy.
 */
#include "system/FileLock.h"

#include <cerrno>
#include <sys/file.h>
#include <thread>

namespace platform {
namespace {
constexpr auto kLockRetry = std::chrono::milliseconds(10);
} // namespace

bool lockFileWithin(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            // A timeout always reports EWOULDBLOCK, even after an EINTR.
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

} // namespace platform
