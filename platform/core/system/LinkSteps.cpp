#include "system/LinkSteps.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace platform {

std::optional<std::string> LinkSteps::follow(int link, int* error) {
    if (++taken_ > kMaxLinks) {
        *error = ELOOP;
        return std::nullopt;
    }
    // The text of the link looked at, not of one put in its place since.
    char text[PATH_MAX];
    const ssize_t length = readlinkat(link, "", text, sizeof text);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof text) {
        // The system makes no link with empty text; one read as such leads nowhere.
        *error = length < 0 ? errno : length == 0 ? ENOENT : ENAMETOOLONG;
        return std::nullopt;
    }
    return std::string(text, static_cast<size_t>(length));
}

} // namespace platform
