/*
 * Walks the chunks after the 12-byte RIFF header, reading little-endian lengths, until it meets
 * the data chunk; a format chunk must come before it and fills the format fields.
 */
#include "RiffWave.h"

#include <cstring>

namespace platform {
namespace {

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kFormatFieldsSize = 16;

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool isTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

bool parseRiffWave(const uint8_t* bytes, size_t size, WaveImage* out) {
    if (!bytes || !out || size < kRiffHeaderSize || !isTag(bytes, "RIFF") || !isTag(bytes + 8, "WAVE"))
        return false;
    bool haveFormat = false;
    size_t pos = kRiffHeaderSize;
    // The loop needs a whole chunk header left; pos never passes size because each step checks the
    // padded length against what remains.
    while (size - pos >= kChunkHeaderSize) {
        const uint8_t* chunk = bytes + pos;
        size_t length = read32(chunk + 4);
        size_t payload = pos + kChunkHeaderSize;
        size_t available = size - payload;
        if (isTag(chunk, "fmt ")) {
            if (length < kFormatFieldsSize || available < kFormatFieldsSize)
                return false;
            const uint8_t* f = bytes + payload;
            out->formatTag = read16(f);
            out->channels = read16(f + 2);
            out->sampleRate = read32(f + 4);
            out->bitsPerSample = read16(f + 14);
            haveFormat = true;
        } else if (isTag(chunk, "data")) {
            if (!haveFormat)
                return false;
            out->samples = bytes + payload;
            // A data chunk claiming more than the image holds is cut to what is there, e.g. length
            // 1000 with 600 bytes left gives 600.
            out->sampleBytes = length < available ? length : available;
            return true;
        }
        // Chunks are padded to an even length; one that runs past the end ends the walk.
        size_t padded = length + (length & 1);
        if (padded > available)
            return false;
        pos = payload + padded;
    }
    return false;
}

size_t riffWaveClaimedSize(const uint8_t* bytes) {
    if (!bytes || !isTag(bytes, "RIFF") || !isTag(bytes + 8, "WAVE"))
        return 0;
    // The RIFF length field counts the bytes after the first eight, so those eight are added back.
    return size_t(read32(bytes + 4)) + kChunkHeaderSize;
}

} // namespace platform
