#pragma once
// Decodes a bitmap resource: a .bmp file without its 14-byte file header, i.e. an info header, an
// optional palette and the pixel rows. 1, 4, 8, 24 and 32 bits per pixel, uncompressed, bottom-up or
// top-down. Every palette picture becomes a colour surface with the palette's exact colours.

#include "Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Null for anything malformed or truncated; never reads outside data.
std::unique_ptr<Surface> decodeBitmapResource(const uint8_t* data, size_t size);

} // namespace platform
