#pragma once
// The links one walk goes through by hand (the settings folder's path, the store's link), each read
// from the descriptor it was looked at through, under the limit the system itself keeps before it calls
// a chain of links a loop.

#include "system/FolderWalk.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

class LinkSteps {
public:
    // As many as the system follows in one path.
    static constexpr int kMaxLinks = 40;

    // Who made the link looked at as link, standing in the folder looked at as folder. A link with one
    // name was made by its owner. A second name says nothing of who put it where it stands (a player may
    // hard-link root's link into their own folder where the system lets them), so it was made by whoever
    // may write into its folder: the folder's owner, where only the owner may (ostree lays out /home and
    // /root as root's links with two names in /). In a folder others may write into too (a shared /tmp)
    // nobody can say who put it there: nothing.
    static std::optional<uid_t> makerOf(const struct stat& link, const struct stat& folder) {
        if (link.st_nlink == 1)
            return link.st_uid;
        if (!othersMayWriteInto(folder))
            return folder.st_uid;
        return std::nullopt;
    }
    static bool madeBy(const struct stat& link, const struct stat& folder, uid_t user) {
        const std::optional<uid_t> maker = makerOf(link, folder);
        return maker && *maker == user;
    }

    // The text of the link open as link (O_PATH | O_NOFOLLOW), counted as one more step: nothing, with
    // error saying why, when it cannot be read, is too long, or is one step past the limit (ELOOP).
    std::optional<std::string> follow(int link, int* error);

private:
    int taken_ = 0;
};

} // namespace platform
