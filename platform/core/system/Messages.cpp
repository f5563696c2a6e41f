#include "system/Messages.h"

#include "text/NonPrinting.h"
#include "text/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <errno.h>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace platform {
namespace {

std::mutex nameMutex;
std::string programName;

std::string currentProgramName() {
    std::lock_guard lock(nameMutex);
    return programName.empty() ? std::string(program_invocation_short_name) : programName;
}

// One write for the whole line, so lines of two threads never interleave; a pipe nobody reads any
// more (EPIPE, with SIGPIPE ignored) or a full disk just loses it.
void writeLine(std::string_view line) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

void setProgramName(std::string_view name) {
    std::lock_guard lock(nameMutex);
    programName = name;
}

std::string escapedText(std::string_view value, size_t maxBytes) {
    std::string out;
    for (size_t at = 0; at < value.size();) {
        size_t next = at;
        const std::optional<char32_t> code = decodeUtf8(value, next);
        // A broken sequence is shown a byte at a time: what follows its first byte may still be text.
        const size_t used = code ? next - at : 1;
        std::string piece;
        // A backslash is escaped too: a \xNN shown is then always an escape, never text that looks like one.
        if (code && !isNonPrinting(*code) && *code != U'\\') {
            piece = value.substr(at, used);
        } else {
            for (size_t i = 0; i < used; ++i) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(value[at + i]));
                piece += escape;
            }
        }
        if (out.size() + piece.size() > maxBytes)
            return out + "...";
        out += piece;
        at += used;
    }
    return out;
}

std::string escapedText(std::string_view value) {
    return escapedText(value, std::string::npos);
}

std::string messageText(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string line;
    const std::string_view* value = values.begin();
    for (size_t at = 0; at < format.size();) {
        const size_t hole = format.find("{}", at);
        line.append(format.substr(at, hole - at));
        if (hole == std::string_view::npos)
            break;
        if (value != values.end())
            line += escapedText(*value++);
        at = hole + 2;
    }
    return line;
}

void tell(std::string_view format, std::initializer_list<std::string_view> values) {
    tellShown(messageText(format, values));
}

void tellShown(std::string_view text) {
    writeLine(currentProgramName() + ": " + std::string(text) + "\n");
}

} // namespace platform
