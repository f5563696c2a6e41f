#include "DeviceProfile.h"

#include <charconv>
#include <cstring>

namespace platform {
namespace {

constexpr DWORD kOldMajorVersion = 2;

DeviceProfile current;

struct NamedProfile {
    const char* name;
    int width;
    int height;
};

constexpr NamedProfile kNamedSizes[] = {
    {"portrait", 240, 320},
    // Wide enough for the game's panels to stand right of the maze, and as high as the landscape window
    // with the taskbar below it; 320x240 stays reachable by size.
    {"landscape", 480, 240},
    {"tall", 480, 640},
};

bool parseSide(const char* begin, const char* end, int* side) {
    if (begin == end || *begin < '0' || *begin > '9')
        return false;
    auto [stop, error] = std::from_chars(begin, end, *side);
    return error == std::errc() && stop == end && *side >= kMinScreenSide && *side <= kMaxScreenSide;
}

// "240x319": two whole numbers in range and nothing else.
bool parseSize(const char* name, int* width, int* height) {
    const char* end = name + std::strlen(name);
    const char* separator = std::strchr(name, 'x');
    return separator && parseSide(name, separator, width) && parseSide(separator + 1, end, height);
}

const NamedProfile* namedSize(const char* name) {
    for (const NamedProfile& named : kNamedSizes)
        if (std::strcmp(name, named.name) == 0)
            return &named;
    return nullptr;
}

} // namespace

const DeviceProfile& deviceProfile() {
    return current;
}

void setDeviceProfile(const DeviceProfile& profile) {
    current = profile;
}

bool deviceProfileByName(const char* name, DeviceProfile* profile) {
    if (!name || !profile)
        return false;
    DeviceProfile p;
    const NamedProfile* named = namedSize(name);
    if (named) {
        p.width = named->width;
        p.height = named->height;
    } else if (std::strcmp(name, "noversion") == 0) {
        p.versionQueryFails = true;
    } else if (std::strcmp(name, "oldversion") == 0) {
        p.majorVersion = kOldMajorVersion;
    } else if (!parseSize(name, &p.width, &p.height)) {
        return false;
    }
    p.menuBarShell = p.height >= kMenuBarShellMinHeight;
    *profile = p;
    return true;
}

} // namespace platform
