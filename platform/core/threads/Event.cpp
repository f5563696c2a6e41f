/*
 * Backs CreateEventW, SetEvent and ResetEvent with an EventObject kept in the shared kernel-object
 * table, so the generic wait and close calls work on it too. The object's mutex guards the
 * signalled flag. wait blocks on the condition variable until the flag is set, and an auto-reset
 * event clears it again as the wait returns, so one signal releases one waiter.
 */
#include "platform/threads.h"

#include "threads/KernelObjects.h"

namespace platform {
namespace {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    bool wait(const Deadline& deadline) override {
        std::unique_lock lock(mutex_);
        if (!waitUntil(changed_, lock, deadline, [this] { return signalled_; }))
            return false;
        if (!manualReset_)
            signalled_ = false;
        return true;
    }

    void set() {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        // A manual-reset event stays set and every waiter may pass; an auto-reset one lets only
        // one through, so waking one is enough.
        if (manualReset_)
            changed_.notify_all();
        else
            changed_.notify_one();
    }

    void reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }

private:
    const bool manualReset_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

} // namespace
} // namespace platform

using platform::EventObject;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
    HANDLE handle = platform::addKernelObject(std::make_shared<EventObject>(manualReset, initialState));
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

namespace {

template <typename Change> BOOL changeEvent(HANDLE handle, Change change) {
    // The dynamic cast makes a thread handle, or any other handle that is not an event, fail here
    // as invalid.
    auto event = platform::findKernelObjectOf<EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    change(*event);
    return TRUE;
}

} // namespace

BOOL SetEvent(HANDLE handle) {
    return changeEvent(handle, [](EventObject& event) { event.set(); });
}

BOOL ResetEvent(HANDLE handle) {
    return changeEvent(handle, [](EventObject& event) { event.reset(); });
}
