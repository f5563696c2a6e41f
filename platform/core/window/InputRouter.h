#pragma once
// Turns the driver's host input into window messages: keys to the focus window (a held one repeating), the
// stylus to the window under it (or the one holding the capture), the wheel to the window under the pointer,
// the host's close button to the main window, a terminate request to the quit message, whatever modal loop
// runs. Drivers may push from any thread; the events are routed on the program's thread by drain().

#include "Driver.h"
#include "KeyRepeat.h"
#include "platform/window.h"

#include <bitset>
#include <deque>
#include <mutex>

namespace platform {

class WindowManager;

class InputRouter : public InputSink {
public:
    // lParam bits of a key message that came from the host: the character the key types sits in
    // bits 16-23 and kHostKeyFlag marks it, so TranslateMessage need not guess from the key code.
    static constexpr LPARAM kHostKeyFlag = LPARAM(1) << 25;
    static constexpr LPARAM kKeyUpFlags = LPARAM(0xC0000000u);
    // The key was down before this message; and it is the right-hand one of a pair (Shift, Ctrl).
    static constexpr LPARAM kWasDownFlag = LPARAM(KF_REPEAT) << 16;
    static constexpr LPARAM kRightSideFlag = LPARAM(1) << 24;

    explicit InputRouter(WindowManager& manager) : manager_(manager) {}

    void push(const InputEvent& event) override;
    // Routes every pushed event, then the held key's repeat when it is due; true when there was any.
    bool drain();
    // When the held key repeats next; none while no key repeats.
    std::optional<uint64_t> nextRepeat() const { return repeat_.nextDue(); }
    // The last stylus position, in screen coordinates.
    POINT lastStylus() const { return stylus_; }
    // A key is down or up as of the key message being handled: one whose message is still queued is as
    // it was before that message, so Shift let go in the same burst as a Tab is still down while the
    // Tab is handled. Any other key is as its last event left it, whether or not a window took its
    // message, so a key let go while its window went never stays down. The left and right Shift (and
    // Ctrl) are held apart; the generic code is down while either is.
    bool isDown(UINT key) const;
    void reset();

private:
    void route(const InputEvent& event);
    void routeKey(const InputEvent& event);
    bool routeRepeat();
    // Notes a key going down or up; answers the code its message carries (Shift for either Shift) and
    // the flags that say which side it is and whether it was down before.
    UINT noteKey(UINT key, bool down, LPARAM* flags);
    // One key (or one side of a pair) as of the key message being handled.
    bool isSideDown(UINT generic, UINT side, bool right) const;
    void routeStylus(const InputEvent& event);
    void routeWheel(const InputEvent& event);
    void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool enabledThroughout(HWND hwnd) const;
    bool acceptsStylus(HWND hwnd) const;
    bool pressCaptionButton(HWND hwnd);

    WindowManager& manager_;
    std::mutex mutex_;
    std::deque<InputEvent> inbox_;
    POINT stylus_{};
    HWND stylusTarget_ = nullptr; // holds the stylus from down to up
    std::bitset<256> keysDown_;
    KeyRepeat repeat_;
};

// The character a key message types, or 0.
WCHAR characterOfKey(const MSG& keyDown);

} // namespace platform
