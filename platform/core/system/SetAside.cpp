#include "system/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace platform {
namespace {
constexpr int kMaxKeptCopies = 1000;
} // namespace

bool setAside(const std::string& path, const std::function<bool(const std::string& name)>& place,
              std::string& kept, std::string& problem) {
    for (int copy = 0; copy < kMaxKeptCopies; ++copy) {
        kept = path + ".bad";
        if (copy > 0)
            kept += '.' + std::to_string(copy);
        if (place(kept))
            return true;
        if (errno != EEXIST) {
            problem = "cannot keep " + path + " aside (" + std::strerror(errno) + ")";
            return false;
        }
    }
    problem = "too many files are kept beside " + path + " already";
    return false;
}

bool moveAside(const std::string& path, std::string& kept, std::string& problem) {
    // Never over an earlier kept copy: the rename refuses a name that is taken.
    return setAside(
        path,
        [&path](const std::string& name) {
            return renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
        },
        kept, problem);
}

} // namespace platform
