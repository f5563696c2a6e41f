#pragma once
// Time, the device's screen and system version, the program's module handle and the random generator.

#include "platform/types.h"

// Milliseconds since start, 32 bits; wraps after about 49.7 days.
DWORD GetTickCount();
// The current time in UTC. A null pointer is ignored.
void GetSystemTime(LPSYSTEMTIME time);
// Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD ms);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// 0 for an index the platform does not know.
int GetSystemMetrics(int index);

#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;

// Fails (FALSE, ERROR_INVALID_PARAMETER) for a null pointer or a dwOSVersionInfoSize other than
// sizeof(OSVERSIONINFOW).
BOOL GetVersionExW(LPOSVERSIONINFOW info);

// Null gives the program's own instance; a name gives a built-in module that is loaded, else null.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// The handheld's generator: values 0..RAND15_MAX. The host's rand spans 31 bits, so the game draws from
// this one instead; srand15 seeds it as srand does.
constexpr int RAND15_MAX = 32767;
int rand15();
void srand15(unsigned seed);
