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
// with ';' are comments. A UTF-8 byte-order mark and CRLF line ends are accepted.

#include "RegistryData.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Limits that keep reading a hostile file cheap. Everything the registry calls accept fits them.
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueSize = 64 * 1024;
constexpr size_t kMaxValueNameLength = 16383;
// A value of the largest size and name, with its continuations joined, fits one line.
constexpr size_t kMaxLineLength = 256 * 1024;

struct RegFileProblem {
    size_t line = 0; // the first physical line of the logical line left out
    std::string what;
};

// Fills data with every line that was understood, in one pass; answers the lines left out. Values
// under a key line that is left out go with it.
std::vector<RegFileProblem> parseRegFile(std::string_view text, RegistryData& data);
std::string formatRegFile(const RegistryData& data);

// Splits a key path on '\' and drops empty parts: "A\\B\" -> "A\B".
std::u16string normalizeKeyPath(std::u16string_view path);
// Whether a normalized key path can be written and read back (depth and line length).
bool fitsRegFile(std::u16string_view normalPath);

} // namespace platform
