#pragma once
// Where the user's settings live: $NOMLET2_HOME when set (that folder itself), else
// $XDG_CONFIG_HOME/nomlet2, else ~/.config/nomlet2.

#include <string>

namespace platform {

// The config directory, without a trailing slash; empty when no home can be found.
std::string configDir();
// Creates dir and any missing parents, owner-only (0700). False with errno set on failure.
bool makeConfigDir(const std::string& dir);
// Opens dir for the file calls made relative to it; close-on-exec, so a program we start (the help
// viewer) never keeps it. -1 with errno set on failure.
int openConfigDir(const std::string& dir);

} // namespace platform
