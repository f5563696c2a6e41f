#pragma once
// The emulated device screen: one colour surface of the device profile's size, made on first use.
// Screen and window DCs draw on it; the drivers show it.

#include "Surface.h"

namespace platform {

Surface& screenSurface();

} // namespace platform
