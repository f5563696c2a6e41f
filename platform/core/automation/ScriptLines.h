#pragma once
// A script read a line at a time, from an open file or from text in memory. What it keeps does not
// grow with the script: one buffer of the file and the line being read, which has a length limit.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ScriptLines {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    enum class Read { Line, End, TooLong, Failed };

    // Takes over the file descriptor, which must be of a file that can be read again from its start.
    explicit ScriptLines(int fd);
    explicit ScriptLines(std::string text);
    ~ScriptLines();
    ScriptLines(const ScriptLines&) = delete;
    ScriptLines& operator=(const ScriptLines&) = delete;

    // The next line, without its line end (LF or CR LF) and, on the first line, without the
    // byte-order mark some editors put first. TooLong for a line past kMaxLineBytes, which is not
    // read further; Failed when the file could not be read (error() says why).
    Read next(std::string& line);
    // The number of the line last read (or refused), from 1.
    long lineNumber() const { return line_; }
    // Back to the first line: false when the file cannot be read again.
    bool rewind();
    int error() const { return error_; }

private:
    // Reads more of the file into the buffer: false at its end or on an error.
    bool fill();

    int fd_ = -1;
    std::string text_;
    std::vector<char> buffer_;
    std::string_view unread_;
    // A file of nothing but line ends counts past the range of an int.
    long line_ = 0;
    int error_ = 0;
};

} // namespace platform
