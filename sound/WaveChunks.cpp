#include "sound/WaveChunks.h"

#include <cstring>

namespace {

constexpr DWORD kFileHeaderBytes = 12; // "RIFF", total length, "WAVE"
constexpr DWORD kChunkHeaderBytes = 8; // tag, little-endian length

DWORD littleEndian32(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

} // namespace

BOOL findWaveSamples(const BYTE* file, DWORD size, const BYTE** samples, DWORD* sampleBytes) {
    if (!file || size < kFileHeaderBytes || std::memcmp(file, "RIFF", 4) != 0 ||
        std::memcmp(file + 8, "WAVE", 4) != 0)
        return FALSE;
    DWORD offset = kFileHeaderBytes;
    while (size - offset >= kChunkHeaderBytes) {
        const BYTE* chunk = file + offset;
        DWORD length = littleEndian32(chunk + 4);
        DWORD left = size - offset - kChunkHeaderBytes;
        if (std::memcmp(chunk, "data", 4) == 0) {
            *samples = chunk + kChunkHeaderBytes;
            *sampleBytes = length < left ? length : left;
            return TRUE;
        }
        // Compared in 64 bits: a length near 4 GB must not wrap round to a small step.
        uint64_t step = uint64_t(length) + (length & 1);
        if (step > left)
            return FALSE;
        offset += kChunkHeaderBytes + DWORD(step);
    }
    return FALSE;
}
