#include "Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class HostClock : public Clock {
public:
    uint32_t tickCount() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    void systemTime(SYSTEMTIME* out) override {
        if (!out)
            return;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm utc{};
        gmtime_r(&now.tv_sec, &utc);
        out->wYear = static_cast<WORD>(utc.tm_year + 1900);
        out->wMonth = static_cast<WORD>(utc.tm_mon + 1);
        out->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
        out->wDay = static_cast<WORD>(utc.tm_mday);
        out->wHour = static_cast<WORD>(utc.tm_hour);
        out->wMinute = static_cast<WORD>(utc.tm_min);
        out->wSecond = static_cast<WORD>(utc.tm_sec);
        out->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    }

    void sleep(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

HostClock& hostClock() {
    static HostClock instance;
    return instance;
}

Clock* current = nullptr;

} // namespace

Clock& clock() { return current ? *current : hostClock(); }

void setClock(Clock* clock) { current = clock; }

} // namespace platform
