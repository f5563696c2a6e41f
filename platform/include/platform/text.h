#pragma once
// UTF-16 string helpers under the handheld's names. The host's wide-character library works on 32-bit
// characters, so none of it can be used on our text.

#include <cstdarg>

#include "platform/types.h"

// Null is treated as the empty text.
int lstrlenW(LPCWSTR text);
// Copies with its terminator; answers dst, or null when either pointer is null.
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
// Copies at most maxChars - 1 characters and always terminates; answers dst, or null when either
// pointer is null or maxChars < 1.
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxChars);
// Negative, zero or positive by code unit; null sorts before every text.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
// As lstrcmpW, ASCII letters compared without case.
int lstrcmpiW(LPCWSTR a, LPCWSTR b);

// Writes value in radix 2..36 (a leading '-' for negatives in radix 10, two's complement otherwise, no
// padding); buf must hold 34 characters. Answers buf; null for a null buf or a bad radix.
LPWSTR _itow(int value, LPWSTR buf, int radix);

// Formatting of %s (const WCHAR*), %c, %d/%i, %u, %x/%X and %%, with the '-' and '0' flags and a width
// ("%02d"); 'l' and 'h' size prefixes are accepted and read an int, as on the handheld. Arguments are
// copied, never read as a format. The output is always terminated; the answer is the number of
// characters written without the terminator, or -1 when a pointer is null or the size is below 1.
int wnsprintfW(LPWSTR buf, int bufChars, LPCWSTR format, ...);
int wvnsprintfW(LPWSTR buf, int bufChars, LPCWSTR format, va_list args);

// The unbounded form writes at most kWsprintfMaxChars characters including the terminator, as the
// handheld's does; prefer wnsprintfW with the real buffer size.
constexpr int kWsprintfMaxChars = 1024;
int wsprintfW(LPWSTR buf, LPCWSTR format, ...);
