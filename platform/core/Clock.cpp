/*
 * Provides the process-wide clock through a replaceable slot whose default is a host clock on the
 * steady clock. That clock counts ticks from its own construction, on the first call to hostClock.
 * setClock and ScopedClock install through the same slot, and ScopedClock restores what install
 * reported as replaced. UTC calendar fields convert to and from Unix milliseconds.
 */
#include "Clock.h"

#include "ReplaceableService.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kNsPerMs = 1000000;

class HostClock : public Clock {
public:
    uint32_t tickCount() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        // The cast to 32 bits wraps about every 49.7 days.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    void systemTime(SYSTEMTIME* out) override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // 5 s and 999,999,999 ns give 5999 ms; sub-millisecond parts are dropped.
        systemTimeFromUnixMs(int64_t(now.tv_sec) * kMsPerSecond + now.tv_nsec / kNsPerMs, out);
    }

    void sleep(uint32_t ms) override {
        // A zero wait yields instead, so the thread still gives up its turn.
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

Clock& hostClock() {
    static HostClock instance;
    return instance;
}

constinit ReplaceableService<Clock> current{hostClock};

} // namespace

Clock& clock() {
    return current.get();
}

void setClock(Clock* clock) {
    current.install(clock);
}

ScopedClock::ScopedClock(Clock& clock) : previous_(current.install(&clock)) {}

ScopedClock::~ScopedClock() {
    // Each scope restores exactly the clock it replaced, so nested scopes must end in reverse
    // order.
    setClock(previous_);
}

void systemTimeFromUnixMs(int64_t unixMs, SYSTEMTIME* out) {
    if (!out)
        return;
    // Floor division, so times before 1970 keep a milliseconds field in 0..999.
    int64_t seconds = unixMs / kMsPerSecond;
    int64_t ms = unixMs % kMsPerSecond;
    // E.g. -1 ms: division gives 0 and -1, corrected to second -1 and ms 999.
    if (ms < 0) {
        ms += kMsPerSecond;
        --seconds;
    }
    time_t t = static_cast<time_t>(seconds);
    tm utc{};
    gmtime_r(&t, &utc);
    out->wYear = static_cast<WORD>(utc.tm_year + 1900);
    out->wMonth = static_cast<WORD>(utc.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
    out->wDay = static_cast<WORD>(utc.tm_mday);
    out->wHour = static_cast<WORD>(utc.tm_hour);
    out->wMinute = static_cast<WORD>(utc.tm_min);
    out->wSecond = static_cast<WORD>(utc.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms);
}

int64_t unixMsFromSystemTime(const SYSTEMTIME& time) {
    tm utc{};
    utc.tm_year = time.wYear - 1900;
    utc.tm_mon = time.wMonth - 1;
    utc.tm_mday = time.wDay;
    utc.tm_hour = time.wHour;
    utc.tm_min = time.wMinute;
    utc.tm_sec = time.wSecond;
    // timegm reads the fields as UTC, the inverse of gmtime_r above.
    return int64_t(timegm(&utc)) * kMsPerSecond + time.wMilliseconds;
}

} // namespace platform
