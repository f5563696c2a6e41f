#pragma once
// The links one walk goes through by hand (the settings folder's path, the store's link), each read
// from the descriptor it was looked at through, under the limit the system itself keeps before it calls
// a chain of links a loop.

#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

class LinkSteps {
public:
    // As many as the system follows in one path.
    static constexpr int kMaxLinks = 40;

    // Whether user made the link looked at as link. A link with a second name says nothing of who put
    // it where it stands: a player may hard-link root's link into their own folder (where the system
    // lets them), so such a link counts as nobody's.
    static bool madeBy(const struct stat& link, uid_t user) {
        return link.st_uid == user && link.st_nlink == 1;
    }

    // The text of the link open as link (O_PATH | O_NOFOLLOW), counted as one more step: nothing, with
    // error saying why, when it cannot be read, is too long, or is one step past the limit (ELOOP).
    std::optional<std::string> follow(int link, int* error);

private:
    int taken_ = 0;
};

} // namespace platform
