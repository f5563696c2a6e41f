/*
 * Classifies the screen: the height alone picks landscape or tall, and only heights in the
 * portrait range look at the system version.
 */
#include "frame/DeviceScreenType.h"

#include "platform/system.h"

namespace {

constexpr DWORD kFirstNewerMajorVersion = 3;

} // namespace

DeviceScreenType detectScreenType() {
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (height < kPortraitMinHeight)
        return DeviceScreenType::Landscape;
    if (height > kPortraitMaxHeight)
        return DeviceScreenType::Tall;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version))
        return DeviceScreenType::Portrait;
    // For example, a 320-pixel-high CE device with major version 3 or later is PortraitCe3; an
    // unreadable version counts as Portrait.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_CE && version.dwMajorVersion >= kFirstNewerMajorVersion)
        return DeviceScreenType::PortraitCe3;
    return DeviceScreenType::Portrait;
}
