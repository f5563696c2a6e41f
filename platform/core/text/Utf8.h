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

} // namespace platform
