/*
 * Turns registry data into ".reg" text and back. parseRegFile walks the text one logical line at a
 * time, joining backslash continuations. A key line picks the key through data.storedKey, and each
 * value line after it is parsed by parseValueLine into that key; lines it cannot use are counted
 * through leaveOut. Writing goes through formatInto, which walks data.keys(), skips empty parents
 * and writes each value with appendValue. formatRegFileWithinLimit tries the readable layout first
 * and then the packed one against the same size limit.
 */
#include "RegFileFormat.h"

#include "platform/registry.h"
#include "text/Utf8.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The first line of the Readable layout; it starts with ';', so the reader passes over it as a
// comment.
constexpr char kHeader[] = "; Nomlet 2 settings: bytes in hex; hex(N) marks a type other than binary.\n";
// appendValue breaks a value after a comma once the current physical line, its indent included,
// has reached this many characters.
constexpr size_t kWrapColumn = 76;

// Only spaces and tabs are trimmed, since takeLine has already cut off CR and LF; an all-blank
// text gives an empty view.
std::string_view trim(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Takes one physical line off the front of text, without its end: LF, CRLF or a lone CR.
std::string_view takeLine(std::string_view& text) {
    size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
        return line;
    }
    // For "a\r\nb" end is 1 and next becomes 3, leaving "b"; for a lone CR in "a\rb" next stays 2.
    size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    text.remove_prefix(next);
    return line;
}

// Only the first few problems are kept: a file of a million bad lines costs a count, not a million texts.
void leaveOut(RegFileReading& reading, size_t line, std::string_view what) {
    ++reading.linesLeftOut;
    if (reading.problems.size() < kMaxNamedProblems)
        reading.problems.push_back({line, std::string(what)});
}

// -1 for any other character, which makes every caller refuse the whole number.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<uint32_t> parseHexNumber(std::string_view text) {
    // Eight hex digits at most, so the shifts below cannot overflow: "FFFFFFFF" fits, and a ninth
    // digit is refused before any shift.
    constexpr size_t kMaxDigits = 8;
    if (text.empty() || text.size() > kMaxDigits)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// "41,00,6e , 00" -> bytes; an empty list is an empty value.
std::optional<std::vector<BYTE>> parseBytes(std::string_view text) {
    std::vector<BYTE> bytes;
    if (trim(text).empty())
        return bytes;
    while (true) {
        size_t comma = text.find(',');
        std::string_view token = trim(text.substr(0, comma));
        // Each token must be exactly two hex digits after trimming, so "4", "041" or the empty
        // token after a trailing comma in "41," refuse the whole list.
        std::optional<uint32_t> byte = token.size() == 2 ? parseHexNumber(token) : std::nullopt;
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<BYTE>(*byte));
        if (comma == std::string_view::npos)
            return bytes;
        text.remove_prefix(comma + 1);
    }
}

// Reads the quoted (or "@") name at the start of line and consumes it.
std::optional<std::string> parseValueName(std::string_view& line) {
    if (line.starts_with('@')) {
        line.remove_prefix(1);
        return std::string();
    }
    if (!line.starts_with('"'))
        return std::nullopt;
    std::string name;
    // A backslash takes the next character as it is, so "a\"b" reads as a"b. A backslash as the
    // last character, or a missing closing quote, gives no name.
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            line.remove_prefix(i + 1);
            return name;
        }
        if (line[i] == '\\' && ++i == line.size())
            break;
        name += line[i];
    }
    return std::nullopt;
}

// The key is changed only when the name, the type, every byte and the name's strict UTF-8 decoding
// all succeed; any failure leaves it untouched.
bool parseValueLine(std::string_view line, RegistryKey& key) {
    std::optional<std::string> name = parseValueName(line);
    if (!name)
        return false;
    line = trim(line);
    if (!line.starts_with('='))
        return false;
    line = trim(line.substr(1));
    RegistryValue value;
    value.type = REG_BINARY;
    if (line.starts_with("hex(")) {
        // For "hex(4):10,00", close is 5, the type is read from "4", and the bytes "10,00" remain
        // after the prefix is removed.
        size_t close = line.find("):");
        if (close == std::string_view::npos)
            return false;
        std::optional<uint32_t> type = parseHexNumber(line.substr(4, close - 4));
        if (!type)
            return false;
        value.type = *type;
        line.remove_prefix(close + 2);
    } else if (line.starts_with("hex:")) {
        line.remove_prefix(4);
    } else {
        return false;
    }
    std::optional<std::vector<BYTE>> bytes = parseBytes(line);
    std::optional<std::u16string> wideName = toUtf16Strict(*name);
    if (!bytes || !wideName)
        return false;
    value.name = std::move(*wideName);
    value.data = std::move(*bytes);
    RegistryData::setValueIn(key, std::move(value));
    return true;
}

void appendValue(std::string& out, const RegistryValue& value, bool wrap) {
    size_t lineStart = out.size();
    if (value.name.empty()) {
        out += '@';
    } else {
        out += '"';
        // '"' and '\' get a backslash in front, which is the escape that parseValueName undoes.
        for (char c : toUtf8(value.name)) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    if (value.type == REG_BINARY) {
        out += "=hex:";
    } else {
        std::string type;
        // Hex digits without leading zeros. The loop runs at least once, so type 0 is written "0";
        // type 0x1A gives 'a' and then '1', which is "1a".
        for (DWORD t = value.type; type.empty() || t != 0; t >>= 4)
            type.insert(type.begin(), kDigits[t & 0xF]);
        out += "=hex(" + type + "):";
    }
    for (size_t i = 0; i < value.data.size(); ++i) {
        out += kDigits[value.data[i] >> 4];
        out += kDigits[value.data[i] & 0xF];
        if (i + 1 == value.data.size())
            break;
        out += ',';
        if (wrap && out.size() - lineStart >= kWrapColumn) {
            // A backslash ends the physical line, and the two-space indent is trimmed away by the
            // reader when it joins the parts. lineStart sits two characters back so that the
            // indent counts toward the column.
            out += "\\\n  ";
            lineStart = out.size() - 2;
        }
    }
    out += '\n';
}

// The count of parts in a normalized path: "A\B\C" has depth 3 and the empty path 0. It relies on
// normalizeKeyPath having removed empty parts.
size_t keyDepth(std::u16string_view normalPath) {
    return normalPath.empty() ? 0
                              : 1 + static_cast<size_t>(std::count(normalPath.begin(), normalPath.end(),
                                                                   RegistryData::kSeparator));
}

// Writes data's text into out; false as soon as it passes limit.
bool formatInto(std::string& out, const RegistryData& data, RegFileLayout layout, size_t limit) {
    const bool readable = layout == RegFileLayout::Readable;
    // Packed text loses its final line end after the loop, so the check inside the loop allows for
    // that one byte and does not stop early on it.
    const size_t lastLineEnd = readable ? 0 : 1; // dropped at the end
    out = readable ? kHeader : "";
    for (const auto& [path, key] : data.keys()) {
        // A parent without values is implied by its children when the file is read back.
        if (key.values.empty() && data.hasChildKey(path))
            continue;
        if (readable)
            out += '\n';
        out += '[';
        out += toUtf8(path);
        out += "]\n";
        for (const RegistryValue& value : key.values)
            appendValue(out, value, readable);
        // Checked after each key so that text already too long is not built any further.
        if (out.size() > limit && out.size() - lastLineEnd > limit)
            return false;
    }
    // Packed text is as short as the lines it was read from; a file read may lack the last line end.
    if (!readable && !out.empty())
        out.pop_back();
    return out.size() <= limit;
}

} // namespace

std::u16string normalizeKeyPath(std::u16string_view path) {
    // The loop runs while start is at most the size, so the last part is taken too; the empty runs
    // between adjacent separators are skipped, which turns "A\\B\" into "A\B".
    std::u16string normal;
    normal.reserve(path.size());
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(RegistryData::kSeparator, start);
        if (end == std::u16string_view::npos)
            end = path.size();
        if (end > start) {
            if (!normal.empty())
                normal += RegistryData::kSeparator;
            normal += path.substr(start, end - start);
        }
        start = end + 1;
    }
    return normal;
}

bool fitsRegFile(std::u16string_view normalPath) {
    // "[" path "]": the key line must be readable again.
    return keyDepth(normalPath) <= kMaxKeyDepth && toUtf8(normalPath).size() + 2 <= kMaxLineLength;
}

RegFileReading parseRegFile(std::string_view text, RegistryData& data) {
    // Built once, on the first call.
    static const std::string kTooLong = "is longer than " + std::to_string(kMaxLineLength) + " bytes";
    static const std::string kTooDeep =
        "names a key more than " + std::to_string(kMaxKeyDepth) + " levels deep";
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The mark is removed only at the very start of the text.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    RegFileReading reading;
    // Before the first key line there is no key, so a value line there is reported as outside any
    // key.
    RegistryKey* key = nullptr;
    bool keyDropped = false; // the values under a dropped key line go with it
    size_t lineNumber = 0;
    std::string line;
    while (!text.empty()) {
        // One logical line: physical lines ending in '\' continue on the next.
        size_t firstLine = ++lineNumber;
        line.clear();
        bool tooLong = false;
        bool endsEarly = false;
        while (true) {
            std::string_view physical = trim(takeLine(text));
            // A comment ending in a backslash does not continue, so it cannot swallow the line
            // after it.
            bool continues = physical.ends_with('\\') && !physical.starts_with(';');
            std::string_view part = continues ? physical.substr(0, physical.size() - 1) : physical;
            // Once the logical line is too long, its remaining parts are still consumed but no
            // longer appended, which keeps the buffer within kMaxLineLength.
            tooLong = tooLong || line.size() + part.size() > kMaxLineLength;
            if (!tooLong)
                line += part;
            if (!continues)
                break;
            // A continuation at the very end of the text leaves a value unfinished; that logical
            // line is reported.
            if (text.empty()) {
                endsEarly = true;
                break;
            }
            ++lineNumber;
        }
        // Any comment counts as text here, since the comment line is not empty.
        reading.hasText = reading.hasText || tooLong || endsEarly || !line.empty();
        if (tooLong) {
            leaveOut(reading, firstLine, kTooLong);
            if (line.starts_with('['))
                keyDropped = true;
            continue;
        }
        if (endsEarly) {
            leaveOut(reading, firstLine, "ends before its value does");
            continue;
        }
        if (line.empty() || line.starts_with(';'))
            continue;
        if (line.starts_with('[')) {
            // Both are reset before the checks, so a key line that fails drops the values after it
            // instead of adding them to the previous key.
            key = nullptr;
            keyDropped = true;
            std::optional<std::u16string> path;
            if (line.ends_with(']'))
                path = toUtf16Strict(std::string_view(line).substr(1, line.size() - 2));
            std::u16string normal = path ? normalizeKeyPath(*path) : std::u16string();
            // "[]" or "[\]" normalizes to the empty path and is refused; "[A\\]" becomes key "A".
            if (normal.empty()) {
                leaveOut(reading, firstLine, "is not a key line");
            } else if (keyDepth(normal) > kMaxKeyDepth) {
                leaveOut(reading, firstLine, kTooDeep);
            } else {
                key = &data.storedKey(normal);
                keyDropped = false;
                // Counts every accepted key line, including one that names a key already read.
                ++reading.keysRead;
            }
            continue;
        }
        if (keyDropped)
            continue;
        if (!key)
            leaveOut(reading, firstLine, "holds a value outside any key");
        else if (!parseValueLine(line, *key))
            leaveOut(reading, firstLine, "is not a value line");
    }
    return reading;
}

std::string formatRegFile(const RegistryData& data, RegFileLayout layout) {
    std::string out;
    // With no limit formatInto cannot fail, so its result is ignored.
    formatInto(out, data, layout, std::string::npos);
    return out;
}

std::optional<std::string> formatRegFileWithinLimit(const RegistryData& data, size_t sizeLimit) {
    std::string out;
    // The same buffer is reused; formatInto resets it at the start of each layout.
    for (RegFileLayout layout : {RegFileLayout::Readable, RegFileLayout::Packed})
        if (formatInto(out, data, layout, sizeLimit))
            return out;
    return std::nullopt;
}

} // namespace platform
