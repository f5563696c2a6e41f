#include "DeviceProfile.h"

#include <cstring>

namespace platform {
namespace {
DeviceProfile current;
}

const DeviceProfile& deviceProfile() { return current; }

void setDeviceProfile(const DeviceProfile& profile) { current = profile; }

bool deviceProfileByName(const char* name, DeviceProfile* profile) {
    if (!name || !profile)
        return false;
    DeviceProfile p;
    if (std::strcmp(name, "portrait") == 0) {
        p.width = 240;
        p.height = 320;
    } else if (std::strcmp(name, "landscape") == 0) {
        p.width = 320;
        p.height = 240;
    } else if (std::strcmp(name, "tall") == 0) {
        p.width = 480;
        p.height = 640;
    } else {
        return false;
    }
    *profile = p;
    return true;
}

} // namespace platform
