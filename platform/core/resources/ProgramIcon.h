#pragma once
// The program's icon as the host shows it: the largest picture of the program's first icon group,
// with its transparency.

#include "Driver.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Empty pixels when the program has no icon or its data is malformed.
IconPixels programIcon();

// One icon group as stored (a whole .ico file): its largest picture; empty for anything malformed
// or truncated, never reading outside data.
IconPixels decodeIconGroup(const uint8_t* data, size_t size);

} // namespace platform
