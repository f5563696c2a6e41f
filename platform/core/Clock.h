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

} // namespace platform
