/*
 * Reads the screen's bits per pixel once and compares it with the colour threshold.
 */
#include "data/ColorDisplay.h"

#include "platform/gdi.h"

BOOL hasColorDisplay() {
    HDC screen = GetDC(nullptr);
    const int bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bitsPerPixel >= kMinColorBitsPerPixel;
}
