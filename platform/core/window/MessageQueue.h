#pragma once
// Posted and input messages in arrival order, and the quit request. Other threads may post, so
// every operation takes the lock.

#include "platform/window.h"

#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class MessageQueue {
public:
    void post(const MSG& msg);
    // Puts a message before every other one (the character a key press translates to).
    void postFront(const MSG& msg);
    // The first message the filter accepts; it stays queued unless remove is set.
    bool take(const std::function<bool(const MSG&)>& filter, bool remove, MSG* out);
    void dropFor(HWND hwnd);
    void clear();

    void postQuit(int exitCode);
    bool quitPending() const;
    int quitCode() const;
    void clearQuit();

private:
    mutable std::mutex mutex_;
    std::deque<MSG> messages_;
    bool quit_ = false;
    int quitCode_ = 0;
};

} // namespace platform
