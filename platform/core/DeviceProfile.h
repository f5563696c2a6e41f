#pragma once
// The emulated handheld's screen and system version, chosen once per run
// (NOMLET2_DEVICE or --device: portrait, landscape, tall).

#include "platform/types.h"

namespace platform {

struct DeviceProfile {
    int width = 240;
    int height = 320;
    DWORD platformId = 3; // the handheld's system
    DWORD majorVersion = 3;
    DWORD minorVersion = 0;
    bool versionQueryFails = false;
};

const DeviceProfile& deviceProfile();
void setDeviceProfile(const DeviceProfile& profile);
// Fills profile for "portrait", "landscape" or "tall"; false for any other name.
bool deviceProfileByName(const char* name, DeviceProfile* profile);

} // namespace platform
