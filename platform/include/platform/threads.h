#pragma once
// Threads, events, waits and critical sections, as thin wrappers over the C++ standard library.

#include "platform/types.h"

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 259

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// The stack size is the host's default whatever is asked. With CREATE_SUSPENDED the thread waits for
// ResumeThread; other flags fail. Null on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// Answers the previous suspend count, or 0xFFFFFFFF for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs, else the value its routine returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();

// A set auto-reset event stays set until one wait takes it, so a wake-up given while nobody waits is
// kept for the next wait. A manual-reset event stays set until ResetEvent. The name is not used.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits for a thread to end or an event to be set, up to timeoutMs milliseconds of real time (INFINITE
// waits for ever). WAIT_FAILED for null, stale and other handles.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs);

// Closes a thread, event or mutex handle. Closing a running thread's handle does not stop the thread.
BOOL CloseHandle(HANDLE object);

// Owned by the caller; recursive: the owning thread may enter again and leaves as often as it entered.
// Entering or leaving a section that is not initialised does nothing, and so does leaving one that the
// calling thread does not own.
struct CRITICAL_SECTION {
    DWORD initialized;
    alignas(8) unsigned char opaque[64];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
