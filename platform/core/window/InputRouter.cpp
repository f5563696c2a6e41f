/*
 * Turns host input events into window messages. Any thread may push events into the inbox under
 * the mutex. drain takes them one at a time and posts messages to the queue: keys go to the focus,
 * stylus events to the capture, the pressed window or the window that was hit, and the wheel to
 * the window under the pointer. noteKey keeps the down state of each key for the was-down flag and
 * for isDown, and repeat_ produces repeats of a held key, timed by the manager's frame pacer.
 */
#include "InputRouter.h"

#include "Clock.h"
#include "NonClient.h"
#include "WindowManager.h"

#include <algorithm>

namespace platform {
namespace {
constexpr WPARAM kOkCommand = 1; // the dialog's OK command

struct SidedKey {
    UINT generic;
    UINT left;
    UINT right;
};
constexpr SidedKey kSidedKeys[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}};

bool isSided(UINT key) {
    for (const SidedKey& sided : kSidedKeys)
        if (key == sided.generic || key == sided.left || key == sided.right)
            return true;
    return false;
}
} // namespace

void InputRouter::push(const InputEvent& event) {
    std::lock_guard lock(mutex_);
    inbox_.push_back(event);
}

bool InputRouter::drain() {
    bool any = false;
    for (;;) {
        InputEvent event;
        {
            // Each event is taken under the lock but routed outside it, so other threads can keep
            // pushing while messages are posted.
            std::lock_guard lock(mutex_);
            if (inbox_.empty())
                break;
            event = inbox_.front();
            inbox_.pop_front();
        }
        any = true;
        route(event);
    }
    // routeRepeat is evaluated first, so a due repeat is sent even when events were routed; the
    // result is true when anything was sent.
    return routeRepeat() || any;
}

// The held key goes down once more, with the flag that says it was down already.
bool InputRouter::routeRepeat() {
    std::optional<KeyRepeat::Key> key = repeat_.due(manager_.pacer().now());
    if (!key)
        return false;
    // Goes through routeKey rather than route, so the repeat is not pressed again; noteKey still
    // finds the key down and sets kWasDownFlag.
    routeKey(InputEvent{InputEvent::Kind::KeyDown, key->vk, key->ch});
    return true;
}

void InputRouter::reset() {
    std::lock_guard lock(mutex_);
    inbox_.clear();
    stylus_ = POINT{};
    stylusTarget_ = nullptr;
    keysDown_.reset();
    repeat_.stop();
}

// Reports left and right Shift and Ctrl as the generic key, tracks each side separately, and
// counts the generic key as down while either side is down. For example, pressing left Shift while
// right Shift is held gives VK_SHIFT with flags 0. Other keys are tracked only when they are below
// keysDown_'s size.
UINT InputRouter::noteKey(UINT key, bool down, LPARAM* flags) {
    for (const SidedKey& sided : kSidedKeys) {
        if (key != sided.generic && key != sided.left && key != sided.right)
            continue;
        // A driver that cannot tell the two apart presses the left one.
        const bool right = key == sided.right;
        const UINT side = right ? sided.right : sided.left;
        *flags = (keysDown_[side] ? kWasDownFlag : 0) | (right ? kRightSideFlag : 0);
        keysDown_[side] = down;
        keysDown_[sided.generic] = keysDown_[sided.left] || keysDown_[sided.right];
        return sided.generic;
    }
    *flags = 0;
    if (key < keysDown_.size()) {
        *flags = keysDown_[key] ? kWasDownFlag : 0;
        keysDown_[key] = down;
    }
    return key;
}

// Answers as the program would see the state. If a host message for this key and side is still
// queued, its was-down flag gives the state before that message; with none queued, keysDown_ is
// already current.
bool InputRouter::isSideDown(UINT generic, UINT side, bool right) const {
    MSG queued{};
    auto keyMessage = [&](const MSG& m) {
        return (m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.wParam == generic &&
               (m.lParam & kHostKeyFlag) && ((m.lParam & kRightSideFlag) != 0) == right;
    };
    if (manager_.queue().take(keyMessage, false, &queued))
        return (queued.lParam & kWasDownFlag) != 0;
    return side < keysDown_.size() && keysDown_[side];
}

bool InputRouter::isDown(UINT key) const {
    for (const SidedKey& sided : kSidedKeys) {
        const bool left = isSideDown(sided.generic, sided.left, false);
        const bool right = isSideDown(sided.generic, sided.right, true);
        if (key == sided.generic)
            return left || right;
        if (key == sided.left)
            return left;
        if (key == sided.right)
            return right;
    }
    return isSideDown(key, key, false);
}

void InputRouter::route(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::KeyDown:
        // Shift and Ctrl neither repeat nor stop the key that does.
        if (!isSided(event.key))
            repeat_.pressed(event.key, event.ch, manager_.pacer().now());
        routeKey(event);
        return;
    case Kind::KeyUp:
        repeat_.released(event.key);
        routeKey(event);
        return;
    case Kind::Char:
        routeKey(event);
        return;
    case Kind::StylusDown:
    case Kind::StylusMove:
    case Kind::StylusUp:
        routeStylus(event);
        return;
    case Kind::Wheel:
        routeWheel(event);
        return;
    case Kind::CloseRequest:
        // With a main window, the program gets WM_CLOSE and may decide what to do; without one,
        // the loop quits.
        if (HWND main = manager_.mainWindow())
            post(main, WM_CLOSE, 0, 0);
        else
            manager_.queue().postQuit(0);
        return;
    case Kind::TerminateRequest:
        // No question and no window to close first: the loop ends and the shut-down saves.
        manager_.queue().postQuit(0);
        return;
    case Kind::FocusLost:
        // A key held as the window goes to the background does not go on in it.
        repeat_.stop();
        manager_.activation().setHostFocused(false);
        return;
    case Kind::FocusGained:
        manager_.activation().setHostFocused(true);
        return;
    case Kind::RaiseRequest:
        manager_.activation().setHostFocused(true);
        if (HWND main = manager_.mainWindow())
            manager_.activation().activate(main);
        driver().raiseHostWindow();
        return;
    case Kind::EndOfInput:
        manager_.queue().postQuit(0);
        return;
    }
}

void InputRouter::routeKey(const InputEvent& event) {
    UINT key = event.key;
    LPARAM keyFlags = 0;
    if (event.kind != InputEvent::Kind::Char)
        key = noteKey(key, event.kind == InputEvent::Kind::KeyDown, &keyFlags);
    Activation& activation = manager_.activation();
    // Keys go to the focus, or to the active window when nothing has the focus; a missing or
    // disabled target drops them.
    HWND target = activation.focus() ? activation.focus() : activation.active();
    Window* window = manager_.get(target);
    if (!window || !window->isEnabled())
        return;
    if (event.kind == InputEvent::Kind::Char) {
        post(target, WM_CHAR, event.ch, 1);
        return;
    }
    // The help key opens help wherever the focus is, once per press; it is not a key the program
    // steers with.
    if (key == VK_F1) {
        if (event.kind == InputEvent::Kind::KeyDown && !(keyFlags & kWasDownFlag) && activation.active())
            post(activation.active(), WM_HELP, 0, 0);
        return;
    }
    // lParam holds a repeat count of 1, the host and side flags, and the character's low byte in
    // bits 16 to 23, where characterOfKey reads it back.
    if (event.kind == InputEvent::Kind::KeyDown)
        post(target, WM_KEYDOWN, key, 1 | kHostKeyFlag | keyFlags | (LPARAM(event.ch & 0xFF) << 16));
    else
        post(target, WM_KEYUP, key, 1 | kHostKeyFlag | kKeyUpFlags | keyFlags);
}

void InputRouter::routeStylus(const InputEvent& event) {
    stylus_ = POINT{event.x, event.y};
    // The target is the capture, then the window that took the press, and, for a press only, the
    // window under the stylus; moves and lifts with none of these are dropped.
    HWND target = manager_.activation().capture();
    if (!target)
        target = stylusTarget_;
    if (!target && event.kind == InputEvent::Kind::StylusDown)
        target = manager_.tree().hitTest(stylus_);
    // Cleared before posting, so the lift still reaches the pressed window but later moves do not.
    if (event.kind == InputEvent::Kind::StylusUp)
        stylusTarget_ = nullptr;
    if (!target || !manager_.get(target))
        return;

    if (event.kind == InputEvent::Kind::StylusDown) {
        HWND root = manager_.tree().rootOf(target);
        Window* top = manager_.get(root);
        // A press first activates its top-level window when that window may be activated and is
        // enabled; this sends messages, so the window is looked up again below.
        if (top && root != manager_.activation().active() && manager_.canActivate(*top) && top->isEnabled())
            manager_.activation().activate(root);
        if (pressCaptionButton(target))
            return;
        // A press on a disabled window, or outside the client area, is dropped and does not become
        // the press target.
        if (!acceptsStylus(target))
            return;
        stylusTarget_ = target;
    }

    Window* window = manager_.get(target);
    if (!window)
        return;
    POINT origin = manager_.tree().clientOrigin(*window);
    // A press at (50, 80) in a window whose client origin is (10, 30) is posted as (40, 50).
    LPARAM where = MAKELPARAM(event.x - origin.x, event.y - origin.y);
    if (event.kind == InputEvent::Kind::StylusDown)
        post(target, WM_LBUTTONDOWN, 0, where);
    else if (event.kind == InputEvent::Kind::StylusMove)
        post(target, WM_MOUSEMOVE, 0, where);
    else
        post(target, WM_LBUTTONUP, 0, where);
}

// The wheel turns what lies under the pointer; a window that does not scroll hands it to its parent.
void InputRouter::routeWheel(const InputEvent& event) {
    HWND target = manager_.tree().hitTest(POINT{event.x, event.y});
    if (!enabledThroughout(target))
        return;
    // The turn must fit wParam's signed high word.
    constexpr int kMostNotches = 0x7FFF / WHEEL_DELTA;
    // With WHEEL_DELTA at 120 the limit is 273 notches, so a turn of 300 notches becomes 32760,
    // which fits below 32767.
    const int turn = std::clamp(event.wheel, -kMostNotches, kMostNotches) * WHEEL_DELTA;
    if (target)
        post(target, WM_MOUSEWHEEL, MAKEWPARAM(0, turn), MAKELPARAM(event.x, event.y));
}

// A tap on a caption's close box or OK button; true when it hit one.
bool InputRouter::pressCaptionButton(HWND hwnd) {
    Window* window = manager_.get(hwnd);
    if (!window || window->isChild() || !window->isEnabled())
        return false;
    CaptionLayout layout = captionLayout(*window);
    // The stylus is made relative to the window's outer rectangle before it is tested against the
    // layout's boxes.
    LONG x = stylus_.x - window->rect.left, y = stylus_.y - window->rect.top;
    if (rectContains(layout.closeBox, x, y)) {
        post(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (rectContains(layout.okButton, x, y)) {
        post(hwnd, WM_COMMAND, kOkCommand, 0);
        return true;
    }
    return false;
}

// Disabled windows make everything inside them disabled too.
bool InputRouter::enabledThroughout(HWND hwnd) const {
    // Walks up through the parents and stops at the top level; a null or unknown handle counts as
    // enabled.
    for (Window* w = manager_.get(hwnd); w; w = w->isChild() ? manager_.get(w->parent) : nullptr)
        if (!w->isEnabled())
            return false;
    return true;
}

// Disabled windows (and everything inside them) ignore the stylus, and so does the non-client area.
bool InputRouter::acceptsStylus(HWND hwnd) const {
    if (!enabledThroughout(hwnd))
        return false;
    Window* window = manager_.get(hwnd);
    // The client rectangle in screen coordinates excludes the frame, so taps on the non-client
    // area fail.
    return rectContains(manager_.tree().clientScreenRect(*window), stylus_.x, stylus_.y);
}

void InputRouter::post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    manager_.queue().post(MSG{hwnd, message, wParam, lParam, clock().tickCount(), stylus_});
}

// Host key messages carry their character in bits 16 to 23. For other messages, 'Q' gives 'q',
// digits and space stay as they are, Return, Backspace, Tab and Escape give their control
// characters, and any other key gives 0.
WCHAR characterOfKey(const MSG& keyDown) {
    if (keyDown.lParam & InputRouter::kHostKeyFlag)
        return static_cast<WCHAR>((keyDown.lParam >> 16) & 0xFF);
    WPARAM key = keyDown.wParam;
    if (key >= 'A' && key <= 'Z')
        return static_cast<WCHAR>(key - 'A' + 'a');
    if ((key >= '0' && key <= '9') || key == VK_SPACE)
        return static_cast<WCHAR>(key);
    switch (key) {
    case VK_RETURN:
        return u'\r';
    case VK_BACK:
        return u'\b';
    case VK_TAB:
        return u'\t';
    case VK_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

} // namespace platform
