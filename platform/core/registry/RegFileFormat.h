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
// with ';' are comments. A UTF-8 byte-order mark is accepted, and lines may end in LF, CRLF or a
// lone CR (old editors), mixed in one file.

#include "RegistryData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Limits that keep reading a hostile file cheap. Everything the registry calls accept fits them,
// but for the file's size: the store refuses to write more than it would read.
constexpr size_t kMaxFileSize = 16 << 20;
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueSize = 64 * 1024;
constexpr size_t kMaxValueNameLength = 16383;
// A value of the largest size and name, with its continuations joined, fits one line.
constexpr size_t kMaxLineLength = 256 * 1024;
// The reader names this many of the lines it leaves out and counts the rest.
constexpr size_t kMaxNamedProblems = 10;

struct RegFileProblem {
    size_t line = 0; // the first physical line of the logical line left out
    std::string what;
};

struct RegFileReading {
    std::vector<RegFileProblem> problems; // the first kMaxNamedProblems lines left out
    size_t linesLeftOut = 0;
    size_t keysRead = 0;
    bool hasText = false; // anything but blank lines, comments included
};

// Fills data with every line that was understood, in one pass. Values under a key line that is left
// out go with it.
RegFileReading parseRegFile(std::string_view text, RegistryData& data);

enum class RegFileLayout {
    Readable, // a header comment, a blank line before each key, values wrapped
    Packed,   // nothing but keys and values, one line each, no line end after the last
};
std::string formatRegFile(const RegistryData& data, RegFileLayout layout = RegFileLayout::Readable);
// The text to store: readable when that fits sizeLimit (the reader's own limit), otherwise packed.
// Packed text is never longer than a file it was read from, so what was read can always be written
// back. Nothing when even packed text would not fit.
std::optional<std::string> formatRegFileWithinLimit(const RegistryData& data, size_t sizeLimit);

// Splits a key path on '\' and drops empty parts: "A\\B\" -> "A\B".
std::u16string normalizeKeyPath(std::u16string_view path);
// Whether a normalized key path can be written and read back (depth and line length).
bool fitsRegFile(std::u16string_view normalPath);

} // namespace platform
