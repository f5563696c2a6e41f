#pragma once
// Pixel loops: block transfers with raster operations and format conversions, and coverage blending.
// Callers clip first: every rectangle handed in lies inside its surfaces.

#include "Surface.h"

namespace platform {

// The colours that decide the conversions between colour and monochrome pixels (as 0x00RRGGBB).
struct BlitColours {
    uint32_t sourceBackground; // colour → monochrome: this colour becomes white, every other black
    uint32_t destText;         // monochrome → colour: black takes this colour
    uint32_t destBackground;   // monochrome → colour: white takes this colour
};

bool ropIsSupported(DWORD rop);
bool ropUsesSource(DWORD rop);

// Transfers source's block at (sourceX, sourceY) onto destRect with rop. Source and destination may be
// the same surface, overlapping.
void blit(Surface& dest, const RECT& destRect, const Surface& source, int sourceX, int sourceY,
          const BlitColours& colours, DWORD rop);

// The raster operations that read no source (BLACKNESS, WHITENESS, DSTINVERT).
void applyDestinationRop(Surface& dest, const RECT& destRect, DWORD rop);

// Blends rgb onto dest through an 8-bit coverage map whose top-left lies at (x, y); only the part inside
// destRect is touched. A monochrome destination takes the colour where coverage is at least half.
void blendCoverage(Surface& dest, const RECT& destRect, int x, int y, const uint8_t* coverage, int width,
                   int height, int pitch, uint32_t rgb);

} // namespace platform
