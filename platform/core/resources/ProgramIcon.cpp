/*
 * Turns an icon group resource, stored as a whole .ico file, into pixels with alpha for the host.
 * decodeIconGroup checks the directory and each entry's offset and length against the data, passes
 * each picture to decodeImage and keeps the widest. decodeImage lets the bitmap decoder produce
 * the colours, then takes alpha from 32-bit pixels or from the mask rows after the colours.
 */
#include "resources/ProgramIcon.h"

#include "ResourceStore.h"
#include "gdi/BitmapLoader.h"
#include "platform/resources.h"

#include <vector>

namespace platform {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint32_t kIconFileType = 1;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;
constexpr int kLargestByteWidth = 256; // a width byte of 0 means 256
constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t readU16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t readU32(const uint8_t* p) {
    return readU16(p) | readU16(p + 2) << 16;
}
void writeU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// One picture of the group: a bitmap whose height counts the colours and the mask below them.
IconPixels decodeImage(const uint8_t* data, size_t size) {
    if (size < kInfoHeaderSize)
        return {};
    const uint32_t headerSize = readU32(data);
    const auto width = int32_t(readU32(data + 4));
    const auto doubledHeight = int32_t(readU32(data + 8));
    const uint32_t bpp = readU16(data + 14);
    const uint32_t coloursUsed = readU32(data + 32);
    // The stored height covers colour and mask rows together, so it must be even and at most twice
    // the 256 width limit.
    if (headerSize < kInfoHeaderSize || headerSize > size || width <= 0 || doubledHeight <= 0 ||
        doubledHeight % 2 != 0 || width > kLargestByteWidth || doubledHeight > 2 * kLargestByteWidth)
        return {};
    const int height = doubledHeight / 2;

    // The colours alone are an ordinary bitmap once the header counts only their rows.
    std::vector<uint8_t> colours(data, data + size);
    // Halving the copy's height field (64 to 32 for a 32-pixel icon) makes the bitmap decoder read
    // only the colour rows.
    writeU32(colours.data() + 8, uint32_t(height));
    std::unique_ptr<Surface> picture = decodeBitmapResource(colours.data(), colours.size());
    if (!picture)
        return {};

    size_t offset = headerSize;
    // The palette sits between header and pixels: coloursUsed entries if set, else 2^bpp, so 64
    // bytes at 4 bpp.
    if (bpp <= 8)
        offset += size_t(coloursUsed ? coloursUsed : 1u << bpp) * kPaletteEntrySize;
    // Rows are padded to 4 bytes: 24 pixels at 4 bpp are 96 bits, 12 bytes; the mask row's 24 bits
    // take 4 bytes.
    const size_t colourStride = ((size_t(width) * bpp + 31) / 32) * 4;
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    const size_t maskOffset = offset + colourStride * size_t(height);
    // Pictures with their own alpha may leave the mask out.
    const bool hasMask = maskOffset <= size && maskStride * size_t(height) <= size - maskOffset;
    if (bpp != 32 && !hasMask)
        return {};

    IconPixels icon{std::vector<uint32_t>(size_t(width) * size_t(height)), width, height};
    for (int y = 0; y < height; ++y) {
        const int sourceRow = height - 1 - y; // bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t alpha = kOpaque;
            // 32-bit pixels carry alpha in their fourth byte; otherwise a set mask bit, highest
            // bit first, makes the pixel fully transparent.
            if (bpp == 32)
                alpha = uint32_t(data[offset + size_t(sourceRow) * colourStride + 4 * size_t(x) + 3]) << 24;
            else if ((data[maskOffset + size_t(sourceRow) * maskStride + size_t(x / 8)] >> (7 - x % 8)) & 1)
                alpha = 0;
            icon.pixels[size_t(y) * size_t(width) + size_t(x)] = alpha | picture->pixel(x, y);
        }
    }
    return icon;
}

} // namespace

IconPixels decodeIconGroup(const uint8_t* data, size_t size) {
    if (!data || size < kDirectorySize || readU16(data) != 0 || readU16(data + 2) != kIconFileType)
        return {};
    const uint32_t count = readU16(data + 4);
    if (kDirectorySize + size_t(count) * kEntrySize > size)
        return {};
    IconPixels best;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + kDirectorySize + size_t(i) * kEntrySize;
        const uint32_t length = readU32(entry + 8);
        const uint32_t offset = readU32(entry + 12);
        if (offset > size || length > size - offset)
            continue;
        IconPixels image = decodeImage(data + offset, length);
        // Only a strictly wider picture replaces the kept one, so the first of equal widths wins
        // and a failed decode never does.
        if (image.width > best.width)
            best = std::move(image);
    }
    return best;
}

IconPixels programIcon() {
    const ResourceEntry* group = firstResourceOfType(LOWORD(reinterpret_cast<uintptr_t>(RT_GROUP_ICON)));
    return group ? decodeIconGroup(group->data, group->size) : IconPixels{};
}

} // namespace platform
