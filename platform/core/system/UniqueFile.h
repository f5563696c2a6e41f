#pragma once
// A new file under a name nobody holds: a stem followed by random letters, made with O_EXCL, so that
// nothing planted at a name (a link, say) is ever followed or written over.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

// How many random letters follow the stem.
constexpr size_t kUniqueLetters = 6;

// Makes the file in folder (an open descriptor, or AT_FDCWD with stem a path) for writing, with mode
// as open() gives it (the umask applies). The descriptor with *name set, or -1 with errno set.
int createUniqueFile(int folder, const std::string& stem, mode_t mode, std::string* name);

} // namespace platform
