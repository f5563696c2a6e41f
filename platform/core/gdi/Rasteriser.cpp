/*
 * Implements the block transfers and coverage blending over 0x00RRGGBB pixel words. blit decides a
 * colour/monochrome conversion by comparing the two formats and copies an overlapping source
 * aside. It then sends an unconverted SRCCOPY to row copies and everything else to
 * transferWithRop, which picks a per-pixel combine that transfer runs over every row.
 * applyDestinationRop handles the three operations that read no source; ropIsSupported and
 * ropUsesSource tell which of the two paths a rop belongs to. blendCoverage mixes one ink colour
 * into a surface through an 8-bit map.
 */
#include "Rasteriser.h"

#include "platform/gdi.h"

#include <cstring>
#include <vector>

namespace platform {
namespace {

// Used only for monochrome destinations: coverage 128..255 sets the pixel to ink, 1..127 leaves it
// as it was.
constexpr int kHalfCoverage = 128;

// Where the source pixels are read from: the surface itself, or a copy when it overlaps the destination.
struct SourceView {
    // Points at the block's top-left pixel, so row(0) is the block's first row, not the surface's.
    const uint32_t* pixels;
    // Pixels from one row to the next: the source surface's width, or the block width for an aside
    // copy.
    size_t stride;
    const uint32_t* row(int y) const { return pixels + size_t(y) * stride; }
};

enum class Conversion { None, ColourToMono, MonoToColour };

// Walks r row by row; source row y is relative to the block, so it pairs with destination row
// r.top + y.
template <typename Convert, typename Combine>
void transfer(Surface& dest, const RECT& r, const SourceView& src, Convert convert, Combine combine) {
    const int width = r.right - r.left;
    for (int y = 0; y < r.bottom - r.top; ++y) {
        uint32_t* d = dest.row(r.top + y) + r.left;
        const uint32_t* s = src.row(y);
        for (int x = 0; x < width; ++x)
            d[x] = combine(d[x], convert(s[x]));
    }
}

// A rop outside these five matches no case and leaves dest unchanged.
template <typename Convert>
void transferWithRop(Surface& dest, const RECT& r, const SourceView& src, Convert convert, DWORD rop) {
    switch (rop) {
    case SRCCOPY:
        return transfer(dest, r, src, convert, [](uint32_t, uint32_t s) { return s; });
    case NOTSRCCOPY:
        // Masking with kWhite keeps the top byte zero; on a monochrome surface this swaps black
        // and white.
        return transfer(dest, r, src, convert, [](uint32_t, uint32_t s) { return ~s & kWhite; });
    case SRCAND:
        // Because monochrome pixels are all-zero or all-ones words, these bit operations keep them
        // black or white.
        return transfer(dest, r, src, convert, [](uint32_t d, uint32_t s) { return d & s; });
    case SRCPAINT:
        return transfer(dest, r, src, convert, [](uint32_t d, uint32_t s) { return d | s; });
    case SRCINVERT:
        return transfer(dest, r, src, convert, [](uint32_t d, uint32_t s) { return d ^ s; });
    }
}

void copyRows(Surface& dest, const RECT& r, const SourceView& src) {
    const size_t width = size_t(r.right - r.left);
    const size_t bytes = width * sizeof(uint32_t);
    // Whole rows of equally wide surfaces lie end to end: one copy does them all.
    if (width == size_t(dest.width()) && width == src.stride) {
        std::memcpy(dest.row(r.top), src.row(0), bytes * size_t(r.bottom - r.top));
        return;
    }
    for (int y = 0; y < r.bottom - r.top; ++y)
        std::memcpy(dest.row(r.top + y) + r.left, src.row(y), bytes);
}

} // namespace

bool ropIsSupported(DWORD rop) {
    switch (rop) {
    case SRCCOPY:
    case NOTSRCCOPY:
    case SRCAND:
    case SRCPAINT:
    case SRCINVERT:
    case BLACKNESS:
    case WHITENESS:
    case DSTINVERT:
        return true;
    default:
        return false;
    }
}

bool ropUsesSource(DWORD rop) {
    return ropIsSupported(rop) && rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT;
}

void blit(Surface& dest, const RECT& destRect, const Surface& source, int sourceX, int sourceY,
          const BlitColours& colours, DWORD rop) {
    const int width = destRect.right - destRect.left;
    const int height = destRect.bottom - destRect.top;
    // Stride is the full source width, so row(y) steps over pixels outside the block.
    SourceView src{source.row(sourceY) + sourceX, size_t(source.width())};

    // Copy an overlapping source aside first, so a scroll within one surface reads unchanged pixels.
    std::vector<uint32_t> copy;
    // transfer reads top to bottom, so a destination below an overlapping source would overwrite
    // rows before they are read. For example, scrolling up 10 rows has destRect {0,0,100,90} and
    // sourceRect {0,10,100,100}; these overlap, so the block is copied first.
    if (&dest == &source) {
        RECT sourceRect{sourceX, sourceY, sourceX + width, sourceY + height};
        if (!isEmpty(intersect(sourceRect, destRect))) {
            copy.resize(size_t(width) * size_t(height));
            for (int y = 0; y < height; ++y)
                std::memcpy(&copy[size_t(y) * width], src.row(y), size_t(width) * sizeof(uint32_t));
            // The copy is packed at the block's width, so row(y) now indexes it.
            src = {copy.data(), size_t(width)};
        }
    }

    Conversion conversion = Conversion::None;
    if (source.monochrome() != dest.monochrome())
        conversion = source.monochrome() ? Conversion::MonoToColour : Conversion::ColourToMono;

    switch (conversion) {
    case Conversion::None:
        if (rop == SRCCOPY)
            return copyRows(dest, destRect, src);
        return transferWithRop(
            dest, destRect, src, [](uint32_t s) { return s; }, rop);
    case Conversion::ColourToMono: {
        // An exact match on the masked colour gives white. With sourceBackground 0x00FF00, green
        // pixels turn white and all others black.
        const uint32_t key = colours.sourceBackground & kWhite;
        return transferWithRop(
            dest, destRect, src, [key](uint32_t s) { return s == key ? kWhite : kBlack; }, rop);
    }
    case Conversion::MonoToColour: {
        // A monochrome source pixel is 0 or 0xFFFFFF, so any non-zero (white) value takes the
        // background colour and black takes the text colour.
        const uint32_t text = colours.destText & kWhite;
        const uint32_t background = colours.destBackground & kWhite;
        return transferWithRop(
            dest, destRect, src, [text, background](uint32_t s) { return s ? background : text; }, rop);
    }
    }
}

// Other rops are ignored. DSTINVERT masks with kWhite so pixels stay 0x00RRGGBB.
void applyDestinationRop(Surface& dest, const RECT& r, DWORD rop) {
    switch (rop) {
    case BLACKNESS:
        return dest.fill(r, kBlack);
    case WHITENESS:
        return dest.fill(r, kWhite);
    case DSTINVERT:
        for (int y = r.top; y < r.bottom; ++y)
            for (uint32_t* p = dest.row(y) + r.left; p != dest.row(y) + r.right; ++p)
                *p = ~*p & kWhite;
        return;
    }
}

void blendCoverage(Surface& dest, const RECT& destRect, int x, int y, const uint8_t* coverage, int width,
                   int height, int pitch, uint32_t rgb) {
    // Only pixels covered by both the clip rectangle and the map's own rectangle are visited.
    RECT r = intersect(destRect, {x, y, x + width, y + height});
    if (isEmpty(r))
        return;
    const uint32_t ink = dest.native(rgb);
    const uint32_t inkR = (ink >> 16) & 0xFF, inkG = (ink >> 8) & 0xFF, inkB = ink & 0xFF;
    for (int py = r.top; py < r.bottom; ++py) {
        // The map is indexed from its own top-left (x, y) with pitch bytes per row, so
        // clipped-away columns and rows are skipped.
        const uint8_t* c = coverage + size_t(py - y) * size_t(pitch) + (r.left - x);
        uint32_t* d = dest.row(py) + r.left;
        for (int px = r.left; px < r.right; ++px, ++c, ++d) {
            const uint32_t a = *c;
            if (a == 0)
                continue;
            // Full coverage, or any coverage on a monochrome surface, is treated as opaque. This
            // keeps monochrome pixels strictly black or white.
            if (a == 0xFF || dest.monochrome()) {
                if (a >= kHalfCoverage)
                    *d = ink;
                continue;
            }
            // Rounded (ink·a + old·(255 − a)) / 255 per channel.
            auto mix = [a](uint32_t inkC, uint32_t old) { return (inkC * a + old * (255 - a) + 127) / 255; };
            const uint32_t old = *d;
            *d = (mix(inkR, (old >> 16) & 0xFF) << 16) | (mix(inkG, (old >> 8) & 0xFF) << 8) |
                 mix(inkB, old & 0xFF);
        }
    }
}

} // namespace platform
