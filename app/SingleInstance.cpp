#include "app/SingleInstance.h"

#include "app/App.h"
#include "data/ResString.h"
#include "platform/platform.h"

namespace {

constexpr UINT kMutexNameStringId = 61821;

} // namespace

BOOL isAlreadyRunning(BOOL bringToFront) {
    WCHAR mutexName[kResStringSize];
    loadResString(mutexName, kMutexNameStringId);
    // Never closed: it marks this process as running until it ends.
    CreateMutexW(nullptr, FALSE, mutexName);
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return FALSE;

    WCHAR title[kResStringSize];
    WCHAR className[kResStringSize];
    loadResString(title, App::kTitleStringId);
    loadResString(className, App::kClassNameStringId);
    HWND running = FindWindowW(className, title);
    if (!running)
        return FALSE;
    if (bringToFront)
        SetForegroundWindow(running);
    return TRUE;
}
