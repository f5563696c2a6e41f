/*
 * Keeps timers in a vector keyed by window and id: set adds or resets one, due picks the earliest
 * expired timer a filter accepts, and restart moves it forward from the time it was taken.
 */
#include "TimerList.h"

#include <algorithm>

namespace platform {

UINT_PTR TimerList::set(HWND hwnd, UINT_PTR id, UINT interval, TIMERPROC proc, uint64_t now) {
    if (!hwnd) {
        // Timers without a window ignore the given id and get the next unused one: with ids 1 and
        // 2 taken and nextFreeId_ at 1, the new timer gets 3.
        while (find(nullptr, nextFreeId_))
            ++nextFreeId_;
        id = nextFreeId_++;
    }
    // An interval of 0 becomes 10, so due is now + 10.
    uint32_t effective = std::max<uint32_t>(interval, kMinimumInterval);
    // A second set for the same window and id replaces interval, due and proc instead of adding a
    // duplicate, so each pair appears once.
    if (Timer* existing = find(hwnd, id)) {
        existing->interval = effective;
        existing->due = now + effective;
        existing->proc = proc;
        return id;
    }
    timers_.push_back(Timer{hwnd, id, effective, now + effective, proc});
    return id;
}

bool TimerList::kill(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

void TimerList::killAll(HWND hwnd) {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
        timers_.end());
}

void TimerList::clear() {
    timers_.clear();
}

std::optional<Timer> TimerList::due(uint64_t now, const std::function<bool(const Timer&)>& filter) const {
    const Timer* earliest = nullptr;
    // Strict < keeps the first timer in list order on a tie.
    for (const Timer& t : timers_)
        if (t.due <= now && filter(t) && (!earliest || t.due < earliest->due))
            earliest = &t;
    if (!earliest)
        return std::nullopt;
    // A copy, so the caller may change the list before using it.
    return *earliest;
}

void TimerList::restart(HWND hwnd, UINT_PTR id, uint64_t now) {
    if (Timer* t = find(hwnd, id))
        t->due = now + t->interval;
}

// Ignores any filter and includes timers already overdue.
std::optional<uint64_t> TimerList::nextDue() const {
    std::optional<uint64_t> next;
    for (const Timer& t : timers_)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

bool TimerList::callsProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const {
    // A null proc answers false even when the timer exists.
    for (const Timer& t : timers_)
        if (t.hwnd == hwnd && t.id == id)
            return proc && t.proc == proc;
    return false;
}

Timer* TimerList::find(HWND hwnd, UINT_PTR id) {
    for (Timer& t : timers_)
        if (t.hwnd == hwnd && t.id == id)
            return &t;
    return nullptr;
}

} // namespace platform
