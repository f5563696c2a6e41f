#pragma once
// A clock that moves only when told: tests and the headless driver install it with setClock and move it
// with advance, so runs are repeatable. Its system time moves with the tick count.

#include <mutex>
#include <optional>

#include "Clock.h"

namespace platform {

// One frame of a run on this clock: a script's `frames N` moves it by N of them.
constexpr uint32_t kVirtualFrameMs = 16;

class VirtualClock : public Clock {
public:
    // Starts at tick 0 on a fixed date.
    VirtualClock();

    uint32_t tickCount() override;
    void systemTime(SYSTEMTIME* out) override;
    // Moves the clock by ms instead of waiting; Sleep(0) leaves it where it is.
    void sleep(uint32_t ms) override;

    void advance(uint32_t ms);
    void setTickCount(uint32_t ticks);
    // Moves the clock on towards target, but no further than the program's next deadline when that
    // comes first, as a wait does; true once target is reached.
    bool advanceTowards(uint32_t target, std::optional<uint32_t> deadline);
    void setSystemTime(const SYSTEMTIME& time);

private:
    std::mutex mutex_;
    uint32_t ticks_ = 0;
    int64_t unixMs_;
};

} // namespace platform
