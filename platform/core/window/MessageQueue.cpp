/*
 * Holds posted messages in a deque and the quit request as a separate flag and code, each
 * operation under the one mutex; readers scan for a message with take and check the quit flag on
 * their own.
 */
#include "MessageQueue.h"

#include <algorithm>

namespace platform {

void MessageQueue::post(const MSG& msg) {
    std::lock_guard lock(mutex_);
    messages_.push_back(msg);
}

void MessageQueue::postFront(const MSG& msg) {
    std::lock_guard lock(mutex_);
    messages_.push_front(msg);
}

// The filter runs while the mutex is held, so a filter that calls back into this queue would lock
// the mutex a second time.
bool MessageQueue::take(const std::function<bool(const MSG&)>& filter, bool remove, MSG* out) {
    std::lock_guard lock(mutex_);
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (!filter(*it))
            continue;
        *out = *it;
        // Erasing invalidates the iterator, which does no harm because the loop returns at once.
        if (remove)
            messages_.erase(it);
        return true;
    }
    return false;
}

void MessageQueue::dropFor(HWND hwnd) {
    std::lock_guard lock(mutex_);
    messages_.erase(
        std::remove_if(messages_.begin(), messages_.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
        messages_.end());
}

void MessageQueue::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
    // Unlike dropFor, clearing also forgets a pending quit.
    quit_ = false;
    quitCode_ = 0;
}

void MessageQueue::postQuit(int exitCode) {
    std::lock_guard lock(mutex_);
    // A second postQuit overwrites the code; the request is a flag, not a queued message.
    quit_ = true;
    quitCode_ = exitCode;
}

bool MessageQueue::quitPending() const {
    std::lock_guard lock(mutex_);
    return quit_;
}

int MessageQueue::quitCode() const {
    std::lock_guard lock(mutex_);
    return quitCode_;
}

void MessageQueue::clearQuit() {
    std::lock_guard lock(mutex_);
    quit_ = false;
}

} // namespace platform
