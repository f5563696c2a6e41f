#include "system/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace platform {
namespace {
constexpr int kMaxKeptCopies = 1000;
} // namespace

bool setAside(const std::string& name, const std::function<bool(const std::string& kept)>& place,
              std::string& kept, std::string& problem) {
    for (int copy = 0; copy < kMaxKeptCopies; ++copy) {
        kept = name + ".bad";
        if (copy > 0)
            kept += '.' + std::to_string(copy);
        if (place(kept))
            return true;
        if (errno != EEXIST) {
            problem = "cannot keep " + name + " aside (" + std::strerror(errno) + ")";
            return false;
        }
    }
    problem = "too many files are kept beside " + name + " already";
    return false;
}

bool moveAside(int folder, const std::string& name, std::string& kept, std::string& problem) {
    // Never over an earlier kept copy: the rename refuses a name that is taken.
    return setAside(
        name,
        [folder, &name](const std::string& to) {
            return renameat2(folder, name.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0;
        },
        kept, problem);
}

} // namespace platform
