#pragma once
// Digits of a whole number in UTF-16, shared by _itow and the formatter.

#include "platform/types.h"

namespace platform {

// Enough for 32 binary digits.
constexpr int kMaxDigits = 32;

// Writes the digits of magnitude in radix 2..36, most significant first, without terminator;
// answers how many were written.
inline int writeDigits(unsigned magnitude, unsigned radix, bool upperCase, WCHAR* out) {
    WCHAR reversed[kMaxDigits];
    int count = 0;
    WCHAR letterBase = upperCase ? u'A' : u'a';
    do {
        unsigned digit = magnitude % radix;
        reversed[count++] = static_cast<WCHAR>(digit < 10 ? u'0' + digit : letterBase + digit - 10);
        magnitude /= radix;
    } while (magnitude);
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

// |value| without overflow for the most negative int.
inline unsigned magnitudeOf(int value) {
    return value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
}

} // namespace platform
