/*
 * Windows string functions for UTF-16 text: length, copy, bounded copy, two comparisons and _itow.
 * Both comparisons share one template that folds each unit before comparing; the case-insensitive
 * one folds ASCII letters only. Numbers are written through the shared digit writer.
 */
#include "platform/text.h"

#include "Digits.h"

namespace {

constexpr int kMinRadix = 2;
constexpr int kMaxRadix = 36;

WCHAR foldAsciiCase(WCHAR c) {
    // Only A to Z are folded; every other letter compares as it stands.
    return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

template <typename Fold> int compare(LPCWSTR a, LPCWSTR b, Fold fold) {
    // A null string orders before any non-null one, and two nulls are equal: only b null gives 1 -
    // 0 = 1.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    for (;; ++a, ++b) {
        WCHAR ca = fold(*a);
        WCHAR cb = fold(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Equal units that are both zero mean both strings ended together.
        if (ca == 0)
            return 0;
    }
}

} // namespace

int lstrlenW(LPCWSTR text) {
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
    if (!dst || !src)
        return nullptr;
    LPWSTR out = dst;
    while ((*out++ = *src++) != 0) {
    }
    return dst;
}

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxChars) {
    if (!dst || !src || maxChars < 1)
        return nullptr;
    int i = 0;
    // At most maxChars - 1 units are copied and the result is always terminated: "hello" with
    // maxChars 4 leaves "hel".
    for (; i < maxChars - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    return compare(a, b, [](WCHAR c) { return c; });
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    return compare(a, b, foldAsciiCase);
}

LPWSTR _itow(int value, LPWSTR buf, int radix) {
    if (!buf || radix < kMinRadix || radix > kMaxRadix)
        return nullptr;
    // Only radix 10 writes a minus sign.
    bool negative = radix == 10 && value < 0;
    // Other radixes show the bit pattern, as the handheld's does.
    unsigned magnitude = negative ? platform::magnitudeOf(value) : static_cast<unsigned>(value);
    LPWSTR out = buf;
    if (negative)
        *out++ = u'-';
    // The digits are lower case: -1 in radix 16 gives "ffffffff", and INT_MIN in radix 10 gives
    // "-2147483648" through magnitudeOf.
    out += platform::writeDigits(magnitude, static_cast<unsigned>(radix), false, out);
    *out = 0;
    return buf;
}
