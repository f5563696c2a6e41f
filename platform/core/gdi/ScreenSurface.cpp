#include "ScreenSurface.h"

#include "DeviceProfile.h"

namespace platform {

Surface& screenSurface() {
    // Never destroyed: DCs borrowing it may outlive static destruction order.
    static Surface* screen =
        Surface::create(deviceProfile().width, deviceProfile().height, PixelFormat::Colour).release();
    return *screen;
}

} // namespace platform
