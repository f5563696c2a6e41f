/*
 * Holds one heap-allocated colour surface for the emulated screen that is never freed. A size
 * change moves a fresh black surface into that same object, so existing references stay valid.
 */
#include "ScreenSurface.h"

#include "DeviceProfile.h"

namespace platform {
namespace {

Surface& madeScreen() {
    // Never destroyed: DCs borrowing it may outlive static destruction order.
    static Surface* screen =
        Surface::create(deviceProfile().width, deviceProfile().height, PixelFormat::Colour).release();
    return *screen;
}

} // namespace

Surface& screenSurface() {
    Surface& screen = madeScreen();
    if (screen.width() != deviceProfile().width || screen.height() != deviceProfile().height)
        clearScreenSurface();
    return screen;
}

void clearScreenSurface() {
    // An invalid profile size makes create return null, and the old screen is kept.
    if (auto fresh = Surface::create(deviceProfile().width, deviceProfile().height, PixelFormat::Colour))
        madeScreen() = std::move(*fresh);
}

} // namespace platform
