/*
 * Turns termination signals into two flags and a self-pipe. The handler either exits at once, when
 * endAtOnce is set, or sets requested and writes a byte to the pipe so that a driver blocked on
 * terminationWakeFd wakes up. catchTerminationSignals stores the pipe before it installs the
 * handlers, and takeTerminationRequest clears the flag and empties the pipe together.
 */
#include "TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kCaughtSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only lock-free atomics may be touched inside the handler.
std::atomic<bool> requested{false};
// Checked first in the handler, so nothing is noted or written once it is set.
std::atomic<bool> endAtOnce{false};
// Both stay -1 when pipe2 fails; requests are then still noted, but no reader is woken.
std::atomic<int> wakeReadFd{-1};
std::atomic<int> wakeWriteFd{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void onTerminationSignal(int) {
    if (endAtOnce.load())
        _exit(0);
    // The write can change errno under whatever code the signal interrupted, so it is put back.
    const int savedErrno = errno;
    requested.store(true);
    if (int fd = wakeWriteFd.load(); fd >= 0) {
        const char byte = 1;
        // A full pipe already wakes its reader, so a failed write loses nothing.
        [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void catchTerminationSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        // Non-blocking, so the handler's write never stalls on a full pipe and the drain loop ends
        // once the pipe is empty.
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeReadFd.store(fds[0]);
            wakeWriteFd.store(fds[1]);
        }
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // Calls interrupted by these signals resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (int signal : kCaughtSignals)
            sigaction(signal, &action, nullptr);
    });
}

void ignoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

void endAtOnceOnTermination() {
    endAtOnce.store(true);
    // A request that came during the start ends the run now.
    if (requested.load())
        _exit(0);
}

bool takeTerminationRequest() {
    if (!requested.exchange(false))
        return false;
    // Emptying the pipe too keeps a driver that polls the descriptor from waking again for the
    // request just taken.
    drainTerminationWake();
    return true;
}

int terminationWakeFd() {
    return wakeReadFd.load();
}

void drainTerminationWake() {
    const int fd = wakeReadFd.load();
    if (fd < 0)
        return;
    char bytes[64];
    // Ends on 0 or on -1; on this non-blocking pipe an empty pipe gives -1 with EAGAIN.
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}

} // namespace platform
