#pragma once
// The driver for tests and scripted runs: no host window, a clock that moves only when told, and
// input that comes from the test or from a script.

#include "AudioRecorder.h"
#include "Driver.h"
#include "VirtualClock.h"

#include <functional>
#include <vector>

namespace platform {

class HeadlessDriver : public Driver {
public:
    // One headless frame: `frames N` in a script advances N of them.
    static constexpr uint32_t kFrameMs = kVirtualFrameMs;

    // What to do when the program waits for input: a script feeds the next command; without one
    // the run is over (a close request, then the end of input).
    using WaitHandler = std::function<void(InputSink& sink, std::optional<uint32_t> deadline)>;

    void present(const ScreenPixels&, std::span<const RECT>) override {}
    void poll(InputSink& sink) override;
    void wait(InputSink& sink, std::optional<uint32_t> deadline) override;
    void wake() override {}
    Clock* clock() override { return &clock_; }
    // Records what is played instead of sounding it.
    AudioRecorder& audioOutput() override;
    uint32_t frameMicros() const override { return kFrameMs * 1000; }
    SIZE screenSize() const override;
    void setBusyCursor(bool busy) override { busyCursorCalls_.push_back(busy); }
    void raiseHostWindow() override { ++raiseCount_; }

    VirtualClock& virtualClock() { return clock_; }
    void setWaitHandler(WaitHandler handler) { waitHandler_ = std::move(handler); }
    const WaitHandler& waitHandler() const { return waitHandler_; }
    // What a wait does when nobody feeds input: a close request, then the end of input.
    void endRun(InputSink& sink);
    const std::vector<bool>& busyCursorCalls() const { return busyCursorCalls_; }
    int raiseCount() const { return raiseCount_; }

private:
    VirtualClock clock_;
    WaitHandler waitHandler_;
    bool closeRequested_ = false;
    std::vector<bool> busyCursorCalls_;
    int raiseCount_ = 0;
};

} // namespace platform
