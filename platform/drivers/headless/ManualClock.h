#pragma once
// A clock that stands still until it is told to move: headless runs are exactly repeatable.

#include "Clock.h"

namespace platform {

class ManualClock : public Clock {
  public:
    uint32_t tickCount() override { return now_; }
    void systemTime(SYSTEMTIME* out) override;
    // Sleeping moves the clock on instead of waiting.
    void sleep(uint32_t ms) override { now_ += ms; }
    void set(uint32_t now) { now_ = now; }

  private:
    uint32_t now_ = 0;
};

} // namespace platform
