/*
 * Converts between UTF-8 and UTF-16 through whole code points. decodeUtf8 reads one code point and
 * moves the index past it, and the two append helpers encode one code point each. toUtf8 joins
 * surrogate pairs and replaces a lone surrogate with U+FFFD. toUtf16 replaces each undecodable
 * sequence with U+FFFD and goes on, while toUtf16Strict gives nothing for the whole text at the
 * first one.
 */
#include "Utf8.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool isSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// From toUtf8 the code point is at most 0x10FFFF, so four bytes are enough; U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points above FFFF become a pair: U+1F600 minus 0x10000 is 0xF600, which gives D83D DE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
}

} // namespace

// Needs i < text.size(). The lead byte is always consumed, so on failure i has still moved on and
// a caller's loop keeps progressing.
std::optional<char32_t> decodeUtf8(std::string_view text, size_t& i) {
    auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int continuation;
    char32_t c;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Continuation bytes 80 to BF and the bytes F8 to FF cannot start a sequence.
        return std::nullopt;
    }
    for (int k = 0; k < continuation; ++k) {
        // A truncated or interrupted sequence stops without consuming the byte that broke it, so
        // that byte is read again as a lead.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past 0x10FFFF (F4 90 80 80)
    // and encoded surrogates (ED A0 80 gives 0xD800).
    if (c < minimum || c > kMaxCodePoint || isSurrogate(c))
        return std::nullopt;
    return c;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string toUtf8(const char16_t* text) {
    return text ? toUtf8(std::u16string_view(text)) : std::string();
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    // Each rejected sequence, the lead and whatever continuation bytes were read, becomes one
    // U+FFFD.
    while (i < text.size())
        appendUtf16(out, decodeUtf8(text, i).value_or(kReplacement));
    return out;
}

std::optional<std::u16string> toUtf16Strict(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        std::optional<char32_t> c = decodeUtf8(text, i);
        // One bad sequence discards the whole text.
        if (!c)
            return std::nullopt;
        appendUtf16(out, *c);
    }
    return out;
}

} // namespace platform
