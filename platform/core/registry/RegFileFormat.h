#pragma once
// The registry file's text, in the familiar ".reg" style:
//
//   [HKEY_CURRENT_USER\SOFTWARE\Maker\Game]
//   "records"=hex:41,00,6e,00,00,00
//   "iBuildNum"=hex(4):10,00,00,00
//
// "hex:" holds binary values, "hex(N):" any other type N (in hex). Long values wrap: a line ending
// in a backslash continues on the next. Names are UTF-8 in the file;
// '"' and '\' inside a value name are escaped with '\'; "@" is the unnamed value. Lines starting
// with ';' are comments.

#include "RegistryData.h"

#include <string>
#include <string_view>

namespace platform {

// Fills data from text. Answers 0 when the whole text was understood, else the number of the first
// damaged line (data is then incomplete and should not be used).
size_t parseRegFile(std::string_view text, RegistryData& data);
std::string formatRegFile(const RegistryData& data);

// Splits a key path on '\' and drops empty parts: "A\\B\" -> "A\B".
std::u16string normalizeKeyPath(std::u16string_view path);

} // namespace platform
