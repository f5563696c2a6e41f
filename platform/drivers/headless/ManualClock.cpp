#include "ManualClock.h"

namespace platform {

namespace {
constexpr uint32_t kMsPerSecond = 1000;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kMinutesPerHour = 60;
} // namespace

// A fixed date, with the time of day taken from the clock.
void ManualClock::systemTime(SYSTEMTIME* out) {
    if (!out)
        return;
    uint32_t seconds = now_ / kMsPerSecond;
    *out = SYSTEMTIME{2024, 1, 1, 1, 0, 0, 0, 0};
    out->wMilliseconds = static_cast<WORD>(now_ % kMsPerSecond);
    out->wSecond = static_cast<WORD>(seconds % kSecondsPerMinute);
    out->wMinute = static_cast<WORD>(seconds / kSecondsPerMinute % kMinutesPerHour);
    out->wHour = static_cast<WORD>(seconds / (kSecondsPerMinute * kMinutesPerHour) % 24);
}

} // namespace platform
