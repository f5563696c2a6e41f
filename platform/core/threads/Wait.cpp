/*
 * Implements WaitForSingleObject and CloseHandle over the kernel-object table, for any waitable
 * object in it.
 */
#include "platform/threads.h"

#include "threads/KernelObjects.h"

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    auto object = platform::findKernelObject(handle);
    if (!object || !object->waitable()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    platform::Deadline deadline;
    // INFINITE leaves the deadline empty, which waits without limit; any other timeout counts from
    // now on the steady clock.
    if (timeoutMs != INFINITE)
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return object->wait(deadline) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
    if (!platform::removeKernelObject(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
