/*
 * Extends the driver's 32-bit millisecond ticks into a 64-bit running count.
 */
#include "FramePacer.h"

#include "Clock.h"

namespace platform {

uint64_t FramePacer::now() {
    uint32_t tick = clock().tickCount();
    if (!started_) {
        started_ = true;
        elapsed_ = tick;
    } else {
        // Unsigned subtraction spans a wrap: going from 0xFFFFFFF0 to 0x10 adds 32.
        elapsed_ += static_cast<uint32_t>(tick - lastTick_);
    }
    lastTick_ = tick;
    return elapsed_;
}

void FramePacer::reset() {
    started_ = false;
    lastTick_ = 0;
    elapsed_ = 0;
}

} // namespace platform
