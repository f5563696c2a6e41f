#pragma once
// The seam through which every time call reads the clock: the host's monotonic clock by default,
// a virtual clock that only the test (or the headless driver) moves.

#include "platform/types.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since start, 32 bits, wrapping.
    virtual uint32_t tickCount() = 0;
    virtual void systemTime(SYSTEMTIME* out) = 0;
    // Sleep(0) yields; the virtual clock advances by ms instead of waiting.
    virtual void sleep(uint32_t ms) = 0;
};

Clock& clock();
// Installs a clock (borrowed); null puts the host clock back.
void setClock(Clock* clock);

// Installs a clock for the lifetime of a scope and puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// Calendar fields (UTC) of a time given in milliseconds since 1970, and back.
void systemTimeFromUnixMs(int64_t unixMs, SYSTEMTIME* out);
int64_t unixMsFromSystemTime(const SYSTEMTIME& time);

} // namespace platform
