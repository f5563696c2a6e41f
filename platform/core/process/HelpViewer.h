#pragma once
// The stand-in for the handheld's help viewer: the help file beside the program, opened at an anchor
// in the user's browser.

#include <string>
#include <vector>

namespace platform {

// The viewer's argument vector for a help command line such as "nomlet2.htm#options": the viewer
// program and a file URL of the help file in helpDirectory (absolute). Empty when the command line is
// not a plain .htm/.html file name of letters, digits, '.', '_' and '-' with an optional anchor of the
// same characters.
std::vector<std::string> helpViewerArguments(const std::u16string& commandLine,
                                             const std::string& helpDirectory);

// The directory of the running program, empty when it cannot be told.
std::string programDirectory();

// Starts the program of arguments[0] without a shell and does not wait for it, its signals at their
// defaults and none blocked, whatever the game ignores; false with the reason in why when it could not
// be started (a relative path, a program not on PATH, one that cannot run).
bool startDetached(const std::vector<std::string>& arguments, std::string* why);

} // namespace platform
