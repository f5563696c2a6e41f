#pragma once
// Process services: the single-instance mutex, the help viewer, and built-in modules in place of
// run-time libraries. CloseHandle (threads.h) closes a mutex handle.

#include "platform/types.h"

// A named mutex is a per-user lock that other running copies of the program see. The answer is a
// handle also when the name is already held; GetLastError then says ERROR_ALREADY_EXISTS.
// Security attributes and initial ownership are not used. Null on failure.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);

struct STARTUPINFOW {
    DWORD cb;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Only the help viewer "PegHelp.exe" is known: its command line names the help file beside the
// program, optionally followed by an anchor ("nomlet2.htm#options"), which opens in the user's browser.
// Anything else answers FALSE. Process information, when asked for, comes back zeroed: no handles.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// Cast to the procedure's own type before calling; the generic form keeps those casts free of warnings.
typedef void (*FARPROC)();

// Modules come from a table of built-in ones; no file is ever loaded. Names are compared without
// ASCII case, and ".dll" is implied when the name has no extension.
HMODULE LoadLibraryW(LPCWSTR name);
// Procedure names only; an ordinal answers null.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
// FALSE for null and stale handles, quietly.
BOOL FreeLibrary(HMODULE module);
