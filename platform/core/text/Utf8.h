#pragma once
// Conversions between the program's UTF-16 text and the host's UTF-8, for the platform's own use
// (file names, environment, messages on standard error). Broken sequences become U+FFFD.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string toUtf8(std::u16string_view text);
// Null gives the empty text.
std::string toUtf8(const char16_t* text);
std::u16string toUtf16(std::string_view text);
// For stored data, where a broken sequence means damage: null instead of a replacement.
std::optional<std::u16string> toUtf16Strict(std::string_view text);
// Decodes the UTF-8 sequence at text[i] (i < text.size()) and moves i past what it read; null for an
// overlong form, a surrogate, a value past U+10FFFF or a cut or stray byte.
std::optional<char32_t> decodeUtf8(std::string_view text, size_t& i);

} // namespace platform
