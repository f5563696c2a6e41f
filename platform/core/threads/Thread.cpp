/*
 * Emulates threads as detached std::threads, each paired with a ThreadObject in the kernel-object
 * table. The object holds the suspend count, which run waits on before it calls the start routine,
 * and the finished flag and exit code, which wait and GetExitCodeThread read; one mutex and
 * condition variable serve all three. Thread ids come from one counter, handed out by CreateThread
 * and, lazily, by GetCurrentThreadId for threads started elsewhere.
 */
#include "platform/threads.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "threads/KernelObjects.h"

namespace platform {
namespace {

constexpr DWORD kResumeFailed = 0xFFFFFFFF;

// The counter starts at 1 so that a currentThreadId of 0 means no id has been assigned yet.
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;

class ThreadObject : public KernelObject {
public:
    ThreadObject(DWORD id, bool suspended) : id_(id), suspendCount_(suspended ? 1 : 0) {}

    void run(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
        // Set before anything else, so the routine sees the id that CreateThread reported.
        currentThreadId = id_;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return suspendCount_ == 0; });
        }
        DWORD result = start(parameter);
        std::lock_guard lock(mutex_);
        exitCode_ = result;
        finished_ = true;
        changed_.notify_all();
    }

    bool wait(const Deadline& deadline) override {
        std::unique_lock lock(mutex_);
        return waitUntil(changed_, lock, deadline, [this] { return finished_; });
    }

    DWORD resume() {
        std::lock_guard lock(mutex_);
        // Returns the count from before the call; resuming a thread that is not suspended returns
        // 0 and changes nothing.
        DWORD previous = suspendCount_;
        if (suspendCount_ > 0 && --suspendCount_ == 0)
            changed_.notify_all();
        return previous;
    }

    DWORD exitCode() {
        std::lock_guard lock(mutex_);
        // Until the start routine returns, the answer is STILL_ACTIVE.
        return finished_ ? exitCode_ : STILL_ACTIVE;
    }

private:
    DWORD id_;
    std::mutex mutex_;
    std::condition_variable changed_;
    DWORD suspendCount_;
    bool finished_ = false;
    DWORD exitCode_ = 0;
};

} // namespace
} // namespace platform

using platform::ThreadObject;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    // Only CREATE_SUSPENDED is understood; any other flag bit is refused.
    if (!start || (creationFlags & ~DWORD(CREATE_SUSPENDED)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD id = platform::nextThreadId++;
    auto thread = std::make_shared<ThreadObject>(id, (creationFlags & CREATE_SUSPENDED) != 0);
    HANDLE handle = platform::addKernelObject(thread);
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        // The thread holds its own reference, so closing the handle never cuts it short.
        std::thread([thread, start, parameter] { thread->run(start, parameter); }).detach();
    } catch (const std::system_error&) {
        // The table entry is dropped so that no handle is left for a thread that never started.
        platform::removeKernelObject(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = id;
    return handle;
}

DWORD ResumeThread(HANDLE handle) {
    auto thread = platform::findKernelObjectOf<ThreadObject>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return platform::kResumeFailed;
    }
    return thread->resume();
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    auto thread = platform::findKernelObjectOf<ThreadObject>(handle);
    if (!thread || !exitCode) {
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = thread->exitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    if (platform::currentThreadId == 0)
        platform::currentThreadId = platform::nextThreadId++;
    return platform::currentThreadId;
}
