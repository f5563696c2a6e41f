#pragma once
// The emulated handheld's screen, system version and shell, chosen once per run
// (NOMLET2_DEVICE or --device: portrait, landscape, tall, or a test profile).

#include "platform/types.h"

namespace platform {

struct DeviceProfile {
    int width = 240;
    int height = 320;
    DWORD platformId = 3; // the handheld's system
    DWORD majorVersion = 3;
    DWORD minorVersion = 0;
    bool versionQueryFails = false;
    // Whether the device has the shell's menu-bar module. Screens lower than kMenuBarShellMinHeight
    // come without it: the taskbar sits at the bottom and programs put a command bar in their window.
    bool menuBarShell = true;
};

// Screen sizes a profile may ask for, so a typing slip cannot ask for a huge surface.
constexpr int kMinScreenSide = 16;
constexpr int kMaxScreenSide = 2048;
// A screen this high has room for the taskbar at the top and the shell's menu bar at the bottom.
constexpr int kMenuBarShellMinHeight = 320;

const DeviceProfile& deviceProfile();
void setDeviceProfile(const DeviceProfile& profile);
// Fills profile for "portrait", "landscape" or "tall", or for the test profiles: "noversion" (the
// version query fails), "oldversion" (major version 2) and "WIDTHxHEIGHT" such as "240x319" (version 3).
// False for any other name.
bool deviceProfileByName(const char* name, DeviceProfile* profile);

} // namespace platform
