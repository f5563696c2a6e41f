/*
 * Keeps a tick count and a wall time in milliseconds under one mutex; sleep and advance move both
 * together, while setTickCount and setSystemTime move each alone.
 */
#include "VirtualClock.h"

namespace platform {
namespace {
// 2004-06-01 12:00:00.000 UTC.
constexpr int64_t kStartUnixMs = 1086091200000;
} // namespace

VirtualClock::VirtualClock() : unixMs_(kStartUnixMs) {}

uint32_t VirtualClock::tickCount() {
    std::lock_guard lock(mutex_);
    return ticks_;
}

void VirtualClock::systemTime(SYSTEMTIME* out) {
    std::lock_guard lock(mutex_);
    systemTimeFromUnixMs(unixMs_, out);
}

void VirtualClock::sleep(uint32_t ms) {
    advance(ms);
}

void VirtualClock::advance(uint32_t ms) {
    std::lock_guard lock(mutex_);
    ticks_ += ms;
    unixMs_ += ms;
}

void VirtualClock::setTickCount(uint32_t ticks) {
    std::lock_guard lock(mutex_);
    ticks_ = ticks;
}

// Comparisons use the signed difference, so they hold across the 32-bit wrap: with target 1000 and
// deadline 800, stop is 800 and the answer false. The clock never moves backwards.
bool VirtualClock::advanceTowards(uint32_t target, std::optional<uint32_t> deadline) {
    uint32_t stop = target;
    if (deadline && static_cast<int32_t>(*deadline - target) < 0)
        stop = *deadline;
    if (static_cast<int32_t>(stop - tickCount()) > 0)
        setTickCount(stop);
    return stop == target;
}

void VirtualClock::setSystemTime(const SYSTEMTIME& time) {
    std::lock_guard lock(mutex_);
    unixMs_ = unixMsFromSystemTime(time);
}

} // namespace platform
