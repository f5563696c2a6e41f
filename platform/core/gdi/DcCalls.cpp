// Device contexts, colours and modes.

#include "DeviceContext.h"
#include "DeviceProfile.h"
#include "ScreenSurface.h"

#include <utility>

namespace platform {
namespace {

constexpr int kReportedBitsPerPixel = 16; // a colour handheld, whatever the surfaces hold
constexpr int kDotsPerInch = 96;
constexpr COLORREF kColourBits = 0xFFFFFF;

WindowDcSource windowDcSource = nullptr;

HDC screenDC() {
    return createSurfaceDC(&screenSurface(), {0, 0}, screenSurface().bounds());
}

HDC windowDC(HWND window, bool wholeWindow) {
    if (!window)
        return screenDC();
    return windowDcSource ? windowDcSource(window, wholeWindow) : nullptr;
}

DeviceContext* dcOrFail(HDC handle) {
    DeviceContext* dc = findDc(handle);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Replaces one of a DC's settings, answering the old value, or failure for a bad handle.
template <typename T> T exchangeSetting(HDC handle, T DeviceContext::*setting, T value, T failure) {
    DeviceContext* dc = dcOrFail(handle);
    return dc ? std::exchange(dc->*setting, value) : failure;
}

template <typename T> T readSetting(HDC handle, T DeviceContext::*setting, T failure) {
    DeviceContext* dc = dcOrFail(handle);
    return dc ? dc->*setting : failure;
}

} // namespace

void setWindowDcSource(WindowDcSource source) {
    windowDcSource = source;
}

} // namespace platform

using namespace platform;

// Without a window these are the whole screen's.
HDC GetDC(HWND window) {
    return windowDC(window, false);
}

HDC GetWindowDC(HWND window) {
    return windowDC(window, true);
}

int ReleaseDC(HWND, HDC handle) {
    DeviceContext* dc = findDc(handle);
    if (!dc || dc->kind() != DcKind::Surface)
        return 0;
    destroyDc(handle);
    return 1;
}

HDC CreateCompatibleDC(HDC reference) {
    // Every DC draws on the same kind of surface, so the reference only has to be valid (or null).
    if (reference && !dcOrFail(reference))
        return nullptr;
    return createMemoryDC();
}

BOOL DeleteDC(HDC handle) {
    if (!dcOrFail(handle))
        return FALSE;
    destroyDc(handle);
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    if (!dcOrFail(handle))
        return 0;
    switch (index) {
    case HORZRES:
        return deviceProfile().width;
    case VERTRES:
        return deviceProfile().height;
    case BITSPIXEL:
        return kReportedBitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1; // more than a palette holds
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDotsPerInch;
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    return exchangeSetting(handle, &DeviceContext::textColour, colour & kColourBits, CLR_INVALID);
}

COLORREF GetTextColor(HDC handle) {
    return readSetting(handle, &DeviceContext::textColour, CLR_INVALID);
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    return exchangeSetting(handle, &DeviceContext::backgroundColour, colour & kColourBits, CLR_INVALID);
}

COLORREF GetBkColor(HDC handle) {
    return readSetting(handle, &DeviceContext::backgroundColour, CLR_INVALID);
}

int SetBkMode(HDC handle, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return exchangeSetting(handle, &DeviceContext::backgroundMode, mode, 0);
}

int GetBkMode(HDC handle) {
    return readSetting(handle, &DeviceContext::backgroundMode, 0);
}
