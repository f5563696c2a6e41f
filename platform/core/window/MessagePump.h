#pragma once
// What GetMessageW and PeekMessageW answer, in this order:
//   1. posted and input messages, in arrival order (a message sent on this thread never queues);
//   2. WM_QUIT, once the messages posted before it are gone;
//   3. WM_PAINT for a visible window with an invalid region that has not been painted in this frame;
//   4. WM_TIMER for the timer that fell due first.
// Nothing waiting: show the screen, then sleep until input, the next frame (when a paint waits for
// it), the next timer or the held key's next repeat.

#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class WindowManager;

struct MessageFilter {
    HWND hwnd = nullptr;
    UINT first = 0;
    UINT last = 0;

    bool acceptsMessage(UINT message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
};

class MessagePump {
public:
    explicit MessagePump(WindowManager& manager) : manager_(manager) {}

    bool next(MSG* out, const MessageFilter& filter, bool remove, bool wait);
    // The screen shows the windows' latest pixels; called before the loop sleeps. The painter is
    // set by whoever owns the screen.
    void setPresenter(std::function<void()> presenter) { presenter_ = std::move(presenter); }
    void present();
    // When the loop must look again even without input: the next timer, the held key's next repeat,
    // or the next frame while a window waits to be painted. None: only input can bring a message.
    std::optional<uint64_t> nextDeadline();

private:
    bool acceptsWindow(HWND hwnd, const MessageFilter& filter) const;
    HWND nextPaint(uint64_t frame, const MessageFilter& filter, bool* waitsForFrame) const;
    std::optional<uint64_t> deadlineFor(uint64_t frame, bool paintWaitsForFrame) const;

    WindowManager& manager_;
    std::function<void()> presenter_;
};

} // namespace platform
