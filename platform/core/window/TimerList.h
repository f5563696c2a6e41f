#pragma once
// Window timers. A due timer yields one WM_TIMER and is then set again from the time it was taken,
// so a slow program never finds a backlog of timer messages.

#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    uint32_t interval = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

class TimerList {
public:
    // Shorter intervals are raised to this, so a zero interval cannot starve the loop.
    static constexpr uint32_t kMinimumInterval = 10;

    // Sets or resets a timer; answers its id (a new one for timers without a window), 0 on failure.
    UINT_PTR set(HWND hwnd, UINT_PTR id, UINT interval, TIMERPROC proc, uint64_t now);
    bool kill(HWND hwnd, UINT_PTR id);
    void killAll(HWND hwnd);
    void clear();

    // The due timer that fell due first among those the filter accepts.
    std::optional<Timer> due(uint64_t now, const std::function<bool(const Timer&)>& filter) const;
    void restart(HWND hwnd, UINT_PTR id, uint64_t now);
    std::optional<uint64_t> nextDue() const;
    // True when the timer exists and calls proc (so a posted WM_TIMER cannot name any address).
    bool callsProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

private:
    Timer* find(HWND hwnd, UINT_PTR id);

    std::vector<Timer> timers_;
    UINT_PTR nextFreeId_ = 1;
};

} // namespace platform
