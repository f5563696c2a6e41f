#pragma once
// The emulated device screen: one colour surface in the device profile's size. Screen and window DCs
// draw on it; the drivers show it.

#include "Surface.h"

namespace platform {

// When the device profile has changed size since the screen was made, a black screen of the new size
// takes its place first. The object stays the same, so whatever holds it keeps holding the screen; the
// device is chosen before anything draws, as a screen DC keeps the clip of the screen it was made on.
Surface& screenSurface();
// Every pixel black again, in the profile's size: the screen as a fresh run starts with it.
void clearScreenSurface();

} // namespace platform
