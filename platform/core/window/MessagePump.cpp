/*
 * Hands the message loop its next message in a fixed order of preference: queued messages (after
 * the driver's input is polled and routed), then a pending quit, then a WM_PAINT for a visible
 * window with an update region, then a due timer. Painting is paced by frames: a window painted in
 * the current frame waits for the next one. When nothing is ready and waiting was asked for, it
 * presents, then blocks in the driver until the earliest timer, key repeat or next frame start, or
 * new input.
 */
#include "MessagePump.h"

#include "Clock.h"
#include "Driver.h"
#include "WindowManager.h"
#include "registry/RegistryStore.h"

#include <algorithm>

namespace platform {

bool MessagePump::next(MSG* out, const MessageFilter& filter, bool remove, bool wait) {
    // The message before is done: its settings changes reach the file in one save. A program on its
    // way out saves once more at exit, so the quit's own burst is not split in two.
    if (!manager_.queue().quitPending())
        saveRegistryChanges();
    for (;;) {
        // Each pass polls and drains input first, so events that came in during the wait are in
        // the queue before anything is taken from it.
        driver().poll(manager_.input());
        manager_.input().drain();

        auto acceptsQueued = [&](const MSG& m) {
            return filter.acceptsMessage(m.message) && acceptsWindow(m.hwnd, filter);
        };
        if (manager_.queue().take(acceptsQueued, remove, out))
            return true;

        DWORD time = clock().tickCount();
        POINT where = manager_.input().lastStylus();
        // The quit comes only after every accepted queued message; a peek without remove leaves it
        // pending, so the next GetMessage still returns it.
        if (manager_.queue().quitPending()) {
            *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(manager_.queue().quitCode()), 0, time, where};
            if (remove)
                manager_.queue().clearQuit();
            return true;
        }

        manager_.pacer().setFrameMicros(driver().frameMicros());
        uint64_t now = manager_.pacer().now();
        uint64_t frame = manager_.pacer().frameAt(now);
        bool paintWaitsForFrame = false;
        manager_.paintNonClientAreas();
        if (filter.acceptsMessage(WM_PAINT)) {
            if (HWND hwnd = nextPaint(frame, filter, &paintWaitsForFrame)) {
                *out = MSG{hwnd, WM_PAINT, 0, 0, time, where};
                // Only a removed paint marks the frame, so a peek does not hold the window back;
                // once marked, it is skipped until frameAt moves past this frame.
                if (remove)
                    manager_.get(hwnd)->lastPaintFrame = frame;
                return true;
            }
        }

        if (filter.acceptsMessage(WM_TIMER)) {
            auto acceptsTimer = [&](const Timer& t) {
                return t.hwnd ? acceptsWindow(t.hwnd, filter) : !filter.hwnd;
            };
            if (auto timer = manager_.timers().due(now, acceptsTimer)) {
                *out =
                    MSG{timer->hwnd, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->proc), time, where};
                // Only removal restarts the timer, so a peeked timer is still due on the next
                // call.
                if (remove)
                    manager_.timers().restart(timer->hwnd, timer->id, now);
                return true;
            }
        }

        if (!wait)
            return false;
        present();
        std::optional<uint64_t> deadline = deadlineFor(frame, paintWaitsForFrame);
        std::optional<uint32_t> tickDeadline;
        if (deadline)
            tickDeadline = static_cast<uint32_t>(*deadline);
        driver().wait(manager_.input(), tickDeadline);
    }
}

std::optional<uint64_t> MessagePump::deadlineFor(uint64_t frame, bool paintWaitsForFrame) const {
    std::optional<uint64_t> deadline = manager_.timers().nextDue();
    if (std::optional<uint64_t> repeat = manager_.input().nextRepeat())
        deadline = deadline ? std::min(*deadline, *repeat) : *repeat;
    // A window already painted this frame is due again when the next frame starts: with frame 7
    // painted, the deadline is frameStart(8) unless a timer or key repeat falls due sooner.
    if (paintWaitsForFrame) {
        uint64_t nextFrame = manager_.pacer().frameStart(frame + 1);
        deadline = deadline ? std::min(*deadline, nextFrame) : nextFrame;
    }
    return deadline;
}

std::optional<uint64_t> MessagePump::nextDeadline() {
    uint64_t now = manager_.pacer().now();
    uint64_t frame = manager_.pacer().frameAt(now);
    bool paintWaitsForFrame = false;
    // A paint that is ready now makes the deadline now; the empty filter lets any window's paint
    // count.
    if (nextPaint(frame, MessageFilter{}, &paintWaitsForFrame))
        return now;
    return deadlineFor(frame, paintWaitsForFrame);
}

void MessagePump::present() {
    if (presenter_)
        presenter_();
}

bool MessagePump::acceptsWindow(HWND hwnd, const MessageFilter& filter) const {
    return !filter.hwnd || manager_.tree().isWithin(hwnd, filter.hwnd);
}

// Parents before their children, so a child's picture lands on top of its parent's.
HWND MessagePump::nextPaint(uint64_t frame, const MessageFilter& filter, bool* waitsForFrame) const {
    WindowTree& tree = manager_.tree();
    for (HWND hwnd : tree.paintOrder()) {
        Window* window = tree.get(hwnd);
        if (window->update.empty() || !tree.isVisible(*window) || !acceptsWindow(hwnd, filter))
            continue;
        if (window->lastPaintFrame == frame) {
            *waitsForFrame = true;
            continue;
        }
        return hwnd;
    }
    return nullptr;
}

} // namespace platform
