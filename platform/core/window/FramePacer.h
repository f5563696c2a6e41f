#pragma once
// The frames of the driver's clock: a window gets at most one WM_PAINT per frame, and the loop
// sleeps until the next frame starts. Time is kept in 64-bit milliseconds so it never wraps.

#include <cstdint>

namespace platform {

class FramePacer {
public:
    static constexpr uint32_t kDefaultFrameMicros = 16667; // 60 Hz

    void setFrameMicros(uint32_t micros) { frameMicros_ = micros ? micros : kDefaultFrameMicros; }
    // Milliseconds of the platform clock, widened so they never wrap.
    uint64_t now();
    uint64_t frameAt(uint64_t ms) const { return ms * 1000 / frameMicros_; }
    // The first millisecond that belongs to frame.
    uint64_t frameStart(uint64_t frame) const { return (frame * frameMicros_ + 999) / 1000; }
    void reset();

private:
    uint32_t frameMicros_ = kDefaultFrameMicros;
    bool started_ = false;
    uint32_t lastTick_ = 0;
    uint64_t elapsed_ = 0;
};

} // namespace platform
