// Sending, posting, retrieving and dispatching messages.

#include "Clock.h"
#include "Driver.h"
#include "WindowManager.h"

using platform::windowManager;

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Always on the caller's thread, straight into the procedure: a handler may send while it is itself
// being sent to.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::Window* window = windowManager().get(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcW(window->proc, hwnd, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !windowManager().get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto& manager = windowManager();
    manager.queue().post(
        MSG{hwnd, message, wParam, lParam, platform::clock().tickCount(), manager.input().lastStylus()});
    platform::driver().wake();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    windowManager().queue().postQuit(exitCode);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    windowManager().pump().next(msg, platform::MessageFilter{hwnd, filterMin, filterMax}, true, true);
    return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return windowManager().pump().next(msg, platform::MessageFilter{hwnd, filterMin, filterMax},
                                       (remove & PM_REMOVE) != 0, false);
}

// The character goes to the front of the queue, so it is the very next message the loop sees; a
// held key's character says so as its key message does.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP))
        return FALSE;
    if (msg->message == WM_KEYDOWN)
        if (WCHAR ch = platform::characterOfKey(*msg)) {
            const LPARAM flags = 1 | (msg->lParam & platform::InputRouter::kWasDownFlag);
            windowManager().queue().postFront(MSG{msg->hwnd, WM_CHAR, ch, flags, msg->time, msg->pt});
        }
    return TRUE;
}

SHORT GetKeyState(int key) {
    constexpr auto kDown = static_cast<SHORT>(0x8000);
    return key >= 0 && windowManager().input().isDown(static_cast<UINT>(key)) ? kDown : 0;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (windowManager().timers().callsProc(msg->hwnd, msg->wParam, proc))
            proc(msg->hwnd, WM_TIMER, msg->wParam, platform::clock().tickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
