/*
 * Windows-style system calls answered from the platform's own sources: ticks, system time and
 * sleep go to the clock, screen size and version to the device profile, and module handles to the
 * program instance or the built-in modules.
 */
#include "platform/system.h"

#include "Clock.h"
#include "DeviceProfile.h"
#include "process/BuiltinModules.h"
#include "system/ProgramInstance.h"

DWORD GetTickCount() {
    return platform::clock().tickCount();
}

void GetSystemTime(LPSYSTEMTIME time) {
    // A null pointer is ignored rather than written through.
    if (!time)
        return;
    platform::clock().systemTime(time);
}

void Sleep(DWORD ms) {
    platform::clock().sleep(ms);
}

int GetSystemMetrics(int index) {
    const platform::DeviceProfile& profile = platform::deviceProfile();
    switch (index) {
    case SM_CXSCREEN:
        return profile.width;
    case SM_CYSCREEN:
        return profile.height;
    // Every other metric answers 0.
    default:
        return 0;
    }
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    // The size field must match this structure exactly; a mismatch fails just as a null pointer
    // does.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const platform::DeviceProfile& profile = platform::deviceProfile();
    // The profile can make the query fail even for a good argument, in the same way.
    if (profile.versionQueryFails) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = profile.majorVersion;
    info->dwMinorVersion = profile.minorVersion;
    // The build number is 0 and the service-pack text empty, whatever the profile holds.
    info->dwBuildNumber = 0;
    info->dwPlatformId = profile.platformId;
    info->szCSDVersion[0] = 0;
    return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    // A null name answers the program's own instance; any other name is looked up among the
    // built-in modules only.
    if (!moduleName)
        return platform::programInstance();
    return platform::loadedBuiltinModule(moduleName);
}
