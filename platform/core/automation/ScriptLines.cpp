/*
 * Reads lines either from a file through a 64 KiB buffer that fill refills, or from text kept in
 * the object that unread_ views whole. next builds a line from pieces of unread_ up to '\n',
 * across refills; rewind goes back to the start (by lseek for a file) so the same script can be
 * read twice.
 */
#include "ScriptLines.h"

#include <cerrno>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

ScriptLines::ScriptLines(int fd) : fd_(fd), buffer_(kBufferBytes) {}

// unread_ can view text_ here because text_ is declared before it; fd_ stays -1, so fill reports
// the end once the text is used up.
ScriptLines::ScriptLines(std::string text) : text_(std::move(text)), unread_(text_) {}

ScriptLines::~ScriptLines() {
    if (fd_ >= 0)
        close(fd_);
}

ScriptLines::Read ScriptLines::next(std::string& line) {
    line.clear();
    bool started = false;
    // Room for the byte-order mark and the CR, which are not part of the line.
    const size_t limit = kMaxLineBytes + kByteOrderMark.size() + 1;
    for (;;) {
        // started tells an empty end from a last line without '\n': "a\nb" gives "a", "b", then
        // End.
        if (unread_.empty() && !fill()) {
            if (error_ != 0)
                return Read::Failed;
            if (!started)
                return Read::End;
            break;
        }
        started = true;
        const size_t newline = unread_.find('\n');
        const std::string_view piece = unread_.substr(0, newline);
        if (line.size() + piece.size() > limit) {
            // Counted so lineNumber names the line refused.
            ++line_;
            return Read::TooLong;
        }
        // Copied before the next fill, which overwrites the buffer unread_ views.
        line.append(piece);
        unread_.remove_prefix(newline == std::string_view::npos ? unread_.size() : newline + 1);
        if (newline != std::string_view::npos)
            break;
    }
    ++line_;
    if (line_ == 1 && std::string_view(line).substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.erase(0, kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() > kMaxLineBytes ? Read::TooLong : Read::Line;
}

bool ScriptLines::rewind() {
    line_ = 0;
    error_ = 0;
    if (fd_ < 0) {
        unread_ = text_;
        return true;
    }
    unread_ = {};
    // lseek answers the new offset, so anything but 0 is a failure with errno set.
    if (lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool ScriptLines::fill() {
    if (fd_ < 0)
        return false;
    ssize_t n = 0;
    do
        n = read(fd_, buffer_.data(), buffer_.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        error_ = errno;
        return false;
    }
    unread_ = std::string_view(buffer_.data(), static_cast<size_t>(n));
    // A read of 0 bytes is the end of the file.
    return n > 0;
}

} // namespace platform
