#pragma once
// Every line the program writes for the person at the terminal. The program's name goes in front, and
// every value quoted in a line (a path, an option, an environment value, script text) is escaped: a
// control, format or line-breaking character in a folder's name can neither rewrite the terminal nor
// forge a second line. A closed or full stderr loses the line quietly; the run goes on.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Given once by the program's entry; until then, and after an empty name, the name the process was
// started under.
void setProgramName(std::string_view name);

// Writes "NAME: " and format, each "{}" in it replaced by the next value, escaped, as one line.
void tell(std::string_view format, std::initializer_list<std::string_view> values = {});

// Writes "NAME: " and text as one line, text as it is: every value in it went through escapedText
// already (once more, each backslash of its escapes would be escaped again).
void tellShown(std::string_view text);

// The line tell writes, without the program's name or the line break.
std::string messageText(std::string_view format, std::initializer_list<std::string_view> values);

// value as it may reach a terminal: every byte of broken UTF-8, of a character that does not print and
// of a backslash shown as \xNN, so that each shown text stands for exactly one value.
std::string escapedText(std::string_view value);
// The same, cut at a character's end to at most maxBytes with "..." after it when value is longer: a
// 20 MB line must not become a 20 MB message.
std::string escapedText(std::string_view value, size_t maxBytes);

} // namespace platform
