// SetTimer and KillTimer.

#include "WindowManager.h"

using platform::windowManager;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto& manager = windowManager();
    if (hwnd && !manager.get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    UINT_PTR set = manager.timers().set(hwnd, id, elapse, proc, manager.pacer().now());
    return set ? set : 1;
}

// Quietly false for a destroyed window: its timers went with it.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return windowManager().timers().kill(hwnd, id);
}
