#pragma once
// Little-endian reading and writing of stored records, so what reaches the registry never depends
// on the host's byte order or on how the compiler lays out a struct.

#include "platform/types.h"

inline void storeU16(BYTE* at, uint16_t value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

inline void storeU32(BYTE* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

inline uint16_t loadU16(const BYTE* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline uint32_t loadU32(const BYTE* at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

// UTF-16 text of count units, each stored little-endian.
inline void storeUnits(BYTE* at, const WCHAR* text, int count) {
    for (int i = 0; i < count; ++i)
        storeU16(at + 2 * i, text[i]);
}

inline void loadUnits(const BYTE* at, WCHAR* text, int count) {
    for (int i = 0; i < count; ++i)
        text[i] = loadU16(at + 2 * i);
}
