#pragma once
// The one table behind thread, event and mutex handles, so CloseHandle and WaitForSingleObject can take
// any of them. Objects are shared: a wait keeps its object alive while another thread closes the handle.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/types.h"

namespace platform {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Waits until the object is signalled (and takes the signal where it is taken by a wait); no
    // deadline waits for ever. False on time-out.
    virtual bool wait(const Deadline& deadline) = 0;
    // Objects that cannot be waited on answer false.
    virtual bool waitable() const { return true; }
};

// Waits on condition until ready() holds or the deadline passes; false on time-out.
template <typename Ready>
bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
               const Deadline& deadline, Ready ready) {
    if (!deadline) {
        condition.wait(lock, ready);
        return true;
    }
    return condition.wait_until(lock, *deadline, ready);
}

// Null on failure (the table is full).
HANDLE addKernelObject(std::shared_ptr<KernelObject> object);
// Null for null, stale and foreign handles.
std::shared_ptr<KernelObject> findKernelObject(HANDLE handle);
// False when the handle named nothing.
bool removeKernelObject(HANDLE handle);

template <typename T> std::shared_ptr<T> findKernelObjectOf(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(findKernelObject(handle));
}

} // namespace platform
