/*
 * Decodes a bitmap resource in one pass. The little-endian info header is read and checked first.
 * For 8 bits per pixel or fewer, the palette is then copied into a 256-entry table. The row stride
 * is checked against the data left, and each row is expanded into a colour surface, with bottom-up
 * pictures flipped.
 */
#include "BitmapLoader.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4; // blue, green, red, reserved
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3; // accepted for 32 bpp with the usual masks only

// Little-endian reads.
uint32_t readU16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t readU32(const uint8_t* p) {
    return readU16(p) | readU16(p + 2) << 16;
}

struct Header {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint32_t planes;
    uint32_t bitCount;
    uint32_t compression;
    uint32_t coloursUsed;
};

// Field offsets in the info header: size 0, width 4, height 8, planes 12, bit count 14,
// compression 16, colours used 32.
Header readHeader(const uint8_t* p) {
    return {readU32(p),      int32_t(readU32(p + 4)), int32_t(readU32(p + 8)), readU16(p + 12),
            readU16(p + 14), readU32(p + 16),         readU32(p + 32)};
}

bool usualMasks(const uint8_t* data, size_t size, const Header& h) {
    constexpr uint32_t kRed = 0x00FF0000, kGreen = 0x0000FF00, kBlue = 0x000000FF;
    // Version 1 headers keep the masks after the header, later ones inside it: same offset either way.
    constexpr size_t kMasksEnd = kInfoHeaderSize + 12;
    if (h.bitCount != 32 || size < kMasksEnd)
        return false;
    const uint8_t* m = data + kInfoHeaderSize;
    return readU32(m) == kRed && readU32(m + 4) == kGreen && readU32(m + 8) == kBlue;
}

} // namespace

std::unique_ptr<Surface> decodeBitmapResource(const uint8_t* data, size_t size) {
    if (!data || size < kInfoHeaderSize)
        return nullptr;
    const Header h = readHeader(data);
    // INT32_MIN is refused because its absolute value does not fit in an int32_t.
    if (h.size < kInfoHeaderSize || h.size > size || h.planes != 1 || h.width <= 0 || h.height == 0 ||
        h.height == INT32_MIN)
        return nullptr;
    const uint32_t bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return nullptr;
    // Bit fields are accepted only at 32 bpp with the usual masks, and are then decoded like plain
    // 32 bpp.
    const bool bitFields = h.compression == kBitFields && usualMasks(data, size, h);
    if (h.compression != kUncompressed && !bitFields)
        return nullptr;

    const bool topDown = h.height < 0;
    const int width = h.width;
    const int height = std::abs(h.height);
    auto surface = Surface::create(width, height, PixelFormat::Colour);
    if (!surface)
        return nullptr;

    // The palette follows the header (and the masks of a version 1 header with bit fields).
    size_t offset = h.size + (bitFields && h.size == kInfoHeaderSize ? 12 : 0);
    // Zeroed, so a pixel index past the colours given reads 0.
    uint32_t palette[256] = {};
    if (bpp <= 8) {
        const uint32_t maxColours = 1u << bpp;
        // 0 means a full palette; at 4 bpp that is 16 entries, or 64 bytes.
        const uint32_t colours = h.coloursUsed == 0 ? maxColours : h.coloursUsed;
        if (colours > maxColours || offset + size_t(colours) * kPaletteEntrySize > size)
            return nullptr;
        for (uint32_t i = 0; i < colours; ++i, offset += kPaletteEntrySize)
            palette[i] = readU32(data + offset) & kWhite;
    }

    // Rows are padded to 4 bytes: 10 pixels at 24 bpp give (240 + 31) / 32 = 8 words, or 32 bytes.
    const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    // Testing offset first lets the subtraction stay within size, so the row data is compared
    // against what remains.
    if (offset > size || stride * size_t(height) > size - offset)
        return nullptr;

    for (int row = 0; row < height; ++row) {
        const uint8_t* src = data + offset + size_t(row) * stride;
        // The first stored row of a bottom-up picture is its bottom row.
        uint32_t* dst = surface->row(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                // The high nibble holds the left pixel.
                dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                dst[x] = palette[src[x]];
                break;
            case 24:
                dst[x] =
                    uint32_t(src[3 * x]) | uint32_t(src[3 * x + 1]) << 8 | uint32_t(src[3 * x + 2]) << 16;
                break;
            case 32:
                dst[x] = readU32(src + 4 * x) & kWhite;
                break;
            }
        }
    }
    return surface;
}

} // namespace platform
