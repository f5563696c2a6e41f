/*
 * Checks the thread, event and critical-section emulation against real threads. Events wake
 * waiters either once (auto-reset) or until reset (manual). Threads start either at once or
 * suspended and report an exit code. Critical sections are recursive and exclude other threads.
 * Stale, null and made-up handles must fail without touching live objects. Timing checks use only
 * hang limits or a yardstick sleep measured alongside the wait, so a loaded machine does not make
 * them fail.
 */
#include "platform/threads.h"
#include "support/HangLimit.h"
#include "support/Yardstick.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Limits that only catch a hang: a loaded machine may hold a thread back for seconds.
using testsupport::kHangLimit;
using testsupport::kHangMs;
using testsupport::timeOf;

// Polls until done holds or the hang limit passes; whether it holds.
template <typename Done> bool eventually(Done done) {
    // The deadline is fixed once, so a slow condition cannot stretch the polling past the hang
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // The condition is checked one last time after the loop, so a result reached on the final
    // sleep still counts.
    return done();
}

// A feeder-like worker: sleeps on an auto-reset event, does a slow piece of work per wake-up, and ends
// when told to stop.
struct Worker {
    // Auto-reset: each set releases one wait. A set given while the worker is busy stays pending
    // until the worker's next wait picks it up.
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Manual-reset, so once the first round starts it stays set and the test can wait on it at any
    // later moment.
    HANDLE busy = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> rounds{0};
    std::atomic<bool> stop{false};

    // Exits with 7 when told to stop, and with 1 only if a wait on wake ever fails.
    static DWORD run(LPVOID parameter) {
        auto* self = static_cast<Worker*>(parameter);
        while (WaitForSingleObject(self->wake, INFINITE) == WAIT_OBJECT_0) {
            if (self->stop)
                return 7;
            // Signals busy before the slow part, so the test knows the worker is mid-round when it
            // sends the second wake.
            SetEvent(self->busy);
            std::this_thread::sleep_for(50ms);
            ++self->rounds;
        }
        return 1;
    }

    // The handles are closed here, so the worker thread must have ended before a Worker goes out
    // of scope, as the test below makes sure.
    ~Worker() {
        CloseHandle(wake);
        CloseHandle(busy);
    }
};

TEST(Threads, AWakeUpGivenWhileTheThreadIsBusyIsNotLost) {
    Worker worker;
    HANDLE thread = CreateThread(nullptr, 0, Worker::run, &worker, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    SetEvent(worker.wake);
    ASSERT_EQ(WaitForSingleObject(worker.busy, kHangMs), WAIT_OBJECT_0);
    // This wake arrives during the 50 ms of work, when nobody is waiting on the event; counting
    // exactly 2 rounds shows it was kept, not lost, and did not count twice.
    SetEvent(worker.wake); // the worker is inside its slow work now
    EXPECT_TRUE(eventually([&] { return worker.rounds >= 2; }));
    EXPECT_EQ(worker.rounds, 2);

    // stop is set before the wake so the worker sees it as soon as its wait returns and exits with
    // 7 instead of starting a third round.
    worker.stop = true;
    SetEvent(worker.wake);
    EXPECT_EQ(WaitForSingleObject(thread, kHangMs), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, AnAutoResetEventWakesOneWaitAndAManualOneStaysSet) {
    HANDLE autoEvent = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    // The first zero-time wait used up the initial signal, so the second times out.
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);

    HANDLE manualEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_TIMEOUT);
    SetEvent(manualEvent);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    // A manual-reset event stays set across waits until ResetEvent clears it.
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    ResetEvent(manualEvent);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_TIMEOUT);
    CloseHandle(autoEvent);
    CloseHandle(manualEvent);
}

// Plain sleeps of the same time, taken between the waits, are the yardstick: a loaded machine wakes a
// sleeper as late as a waiter. Each is taken at its quickest over several tries, which a burst of load
// rarely spoils for every try alike, so the quickest wait ends within half its time of the quickest
// sleep: a wait twice as long as asked is caught.
TEST(Threads, AWaitWithATimeOutEndsAfterRoughlyThatTime) {
    constexpr DWORD kTimeOutMs = 60;
    constexpr auto kTimeOut = std::chrono::milliseconds(kTimeOutMs);
    constexpr int kTries = 10;
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    auto quickestWait = std::chrono::milliseconds::max();
    auto quickestSleep = std::chrono::milliseconds::max();
    for (int i = 0; i < kTries; ++i) {
        quickestSleep = std::min(quickestSleep, timeOf([&] { std::this_thread::sleep_for(kTimeOut); }));
        DWORD result = WAIT_FAILED;
        const auto waited = timeOf([&] { result = WaitForSingleObject(event, kTimeOutMs); });
        ASSERT_EQ(result, WAIT_TIMEOUT);
        // Every try must last at least the asked time; only the upper bound is left to the
        // yardstick.
        ASSERT_GE(waited, kTimeOut) << "it ended early, after " << waited.count() << " ms";
        quickestWait = std::min(quickestWait, waited);
    }
    // For example, with a quickest sleep of 62 ms the quickest wait must end by 62 + 30 = 92 ms.
    EXPECT_TRUE(testsupport::tookBetween(quickestWait, kTimeOut, quickestSleep + kTimeOut / 2))
        << " (the quickest sleep took " << quickestSleep.count() << " ms)";
    CloseHandle(event);
}

TEST(Threads, AWaitEndsWhenAnotherThreadSetsTheEvent) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread setter([event] {
        std::this_thread::sleep_for(30ms);
        SetEvent(event);
    });
    // The generous hang limit is only a guard: the wait should end around the 30 ms the setter
    // sleeps.
    EXPECT_EQ(WaitForSingleObject(event, kHangMs), WAIT_OBJECT_0);
    setter.join();
    CloseHandle(event);
}

TEST(Threads, ClosingARunningThreadsHandleDoesNotStopIt) {
    // CreateThread takes a plain function pointer, so the routine must be a lambda without
    // captures, and the state it shares can only be static. It is reset here so a repeated run
    // starts fresh.
    static std::atomic<bool> release{false};
    static std::atomic<bool> finished{false};
    release = false;
    finished = false;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            while (!release)
                std::this_thread::sleep_for(1ms);
            finished = true;
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The handle is closed while the thread still waits for release; it must run on and finish all
    // the same.
    EXPECT_TRUE(CloseHandle(thread));
    release = true;
    EXPECT_TRUE(eventually([] { return finished.load(); }));
}

TEST(Threads, ASuspendedThreadStartsOnlyWhenResumed) {
    static std::atomic<bool> ran{false};
    ran = false;
    DWORD id = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            ran = true;
            return GetCurrentThreadId();
        },
        nullptr, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    // The 50 ms timeout shows the thread has not run, and its exit code still reads STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(ran);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    // ResumeThread returns the suspend count before the call, which is 1 for a thread created
    // suspended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, kHangMs), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The thread returns its own id as its exit code, so this compares what the thread saw with
    // the id written by CreateThread.
    EXPECT_EQ(code, id) << "the thread saw the id CreateThread gave out";
    EXPECT_NE(id, GetCurrentThreadId());
    CloseHandle(thread);
}

TEST(Threads, StaleNullAndForeignHandlesFailQuietly) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    HANDLE stale = event;
    // The new event starts signalled, so it can show later whether any call on the stale handle
    // reached it.
    HANDLE reused = CreateEventW(nullptr, FALSE, TRUE, nullptr); // may take the same slot
    HANDLE foreign = reinterpret_cast<HANDLE>(uintptr_t(0x12340000));
    for (HANDLE h : {stale, static_cast<HANDLE>(nullptr), foreign}) {
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
        EXPECT_FALSE(SetEvent(h));
        EXPECT_FALSE(ResetEvent(h));
        EXPECT_FALSE(CloseHandle(h));
        // 0xFFFFFFFF is how ResumeThread reports failure.
        EXPECT_EQ(ResumeThread(h), 0xFFFFFFFFu);
        DWORD code = 0;
        EXPECT_FALSE(GetExitCodeThread(h, &code));
    }
    // Had a wait or reset through the stale handle hit the reused slot, this event would have been
    // cleared by now.
    EXPECT_EQ(WaitForSingleObject(reused, 0), WAIT_OBJECT_0)
        << "the stale handle must not reach the new event";
    EXPECT_FALSE(GetExitCodeThread(reused, nullptr)) << "an event is not a thread";
    CloseHandle(reused);
}

TEST(Threads, CreateThreadRefusesNoRoutineAndUnknownFlags) {
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    // A creation flag the emulation does not know makes it refuse to create the thread.
    EXPECT_EQ(CreateThread(
                  nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0x10, nullptr),
              nullptr);
}

TEST(CriticalSections, AreRecursiveAndExcludeOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section); // again on the same thread: no deadlock
    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // One leave after two enters still leaves the section held, so the other thread must stay
    // blocked through the 30 ms pause.
    LeaveCriticalSection(&section);
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(entered) << "still held once";
    LeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

TEST(CriticalSections, CountersStayExactUnderContention) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            EnterCriticalSection(&section);
            ++counter;
            LeaveCriticalSection(&section);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    // Two threads each add 10000 times, so any increment lost to a race shows as less than 20000.
    EXPECT_EQ(counter, 20000);
    DeleteCriticalSection(&section);
}

// Each call here misuses the section in some way and must neither crash nor hang; SUCCEED only
// records that the end was reached.
TEST(CriticalSections, MisuseIsHarmless) {
    CRITICAL_SECTION section{};
    EnterCriticalSection(&section); // never initialised
    LeaveCriticalSection(&section);
    EnterCriticalSection(nullptr);
    InitializeCriticalSection(&section);
    LeaveCriticalSection(&section); // not owned
    // A leave from a thread that does not own the section must not release it, or the enter and
    // leave that follow would run against a broken state.
    std::thread([&] { LeaveCriticalSection(&section); }).join();
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    DeleteCriticalSection(&section);
    EnterCriticalSection(&section); // deleted
    SUCCEED();
}

} // namespace
