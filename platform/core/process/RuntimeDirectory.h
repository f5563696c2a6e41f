#pragma once
// The per-user directory for the program's lock files: $XDG_RUNTIME_DIR/nomlet2, or /tmp/nomlet2-<uid>
// when that is not set. Created 0700; refused unless it is a real directory that the user owns and
// nobody else may enter.

#include <string>

namespace platform {

// Empty when the directory cannot be made or is not safe to use.
std::string runtimeDirectory();

// A file name made of the given UTF-16 name that can never change the path: letters, digits and '-'
// stay, everything else becomes "_XXXX" (its code unit in hex); long names are shortened with a hash.
std::string lockFileName(const char16_t* name);

} // namespace platform
