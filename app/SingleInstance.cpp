#include "app/SingleInstance.h"

#include "app/App.h"
#include "data/ResString.h"
#include "platform/platform.h"

namespace {

constexpr UINT kMutexNameStringId = 61821;
// Two copies started together: the running one may not have made its window yet.
constexpr DWORD kWindowWaitMs = 5000;
constexpr DWORD kWindowPollMs = 50;

HWND waitForRunningWindow() {
    WCHAR title[kResStringSize];
    WCHAR className[kResStringSize];
    loadResString(title, App::kTitleStringId);
    loadResString(className, App::kClassNameStringId);
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND running = FindWindowW(className, title))
            return running;
        if (GetTickCount() - start >= kWindowWaitMs)
            return nullptr;
        Sleep(kWindowPollMs);
    }
}

} // namespace

BOOL isAlreadyRunning(BOOL bringToFront) {
    WCHAR mutexName[kResStringSize];
    loadResString(mutexName, kMutexNameStringId);
    // Never closed: it marks this process as running until it ends.
    CreateMutexW(nullptr, FALSE, mutexName);
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return FALSE;

    // Even without its window the other copy is running: two copies would each write their own values
    // at the end, and the one that ends last would undo the other's champions and options.
    HWND running = waitForRunningWindow();
    if (running && bringToFront)
        SetForegroundWindow(running);
    return TRUE;
}
