#pragma once
// The time the game is played with: milliseconds of the tick count spent running, so that a pause,
// a waiting Ready banner or a covered screen never makes the figures jump. Unsigned arithmetic
// throughout, so a wrap of the tick count does no harm.

#include <cstdint>

class PlayClock {
public:
    static constexpr uint32_t kRunning = 0xFFFFFFFF; // freezeTick while the clock runs

    // Starts frozen at now: the first play time after the first unfreeze is about 0.
    void start(uint32_t now) {
        origin_ = now;
        frozen_ = 1;
        freezeTick_ = now;
    }
    void freeze(uint32_t now) {
        frozen_ = 1;
        freezeTick_ = now;
    }
    // The frozen span is taken out of the play time; a running clock stays as it is.
    void unfreeze(uint32_t now) {
        if (!frozen_)
            return;
        origin_ += now - freezeTick_;
        freezeTick_ = kRunning;
        frozen_ = 0;
    }
    uint32_t playTime(uint32_t now) const { return (frozen_ ? freezeTick_ : now) - origin_; }
    bool frozen() const { return frozen_ != 0; }

private:
    uint32_t origin_ = 0;
    uint8_t frozen_ = 0;
    uint32_t freezeTick_ = kRunning;
};
