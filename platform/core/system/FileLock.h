#pragma once
// An exclusive flock taken within a bounded time: another copy may hold a lock for a moment, but one
// that holds it for ever must not hang us.

#include <chrono>

namespace platform {

// True once fd is locked; false with errno EWOULDBLOCK when wait ran out, or another errno when the
// lock cannot be taken at all.
bool lockFileWithin(int fd, std::chrono::milliseconds wait);

} // namespace platform
