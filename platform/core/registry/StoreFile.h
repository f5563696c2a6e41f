#pragma once
// Where the store named in the settings folder really lies. A link there (from a folder of dotfiles,
// say) is written through only when the running user made it, and every link after it, and it ends at
// a regular file of theirs or at nothing yet in a folder of theirs. Any other link is not followed but
// set aside like any file the program cannot use: a run as root on a player's folder never writes
// where a link the player planted points. Root is no exception. The folders a link's text names are
// gone through as the settings folder's path is (see FolderWalk): a folder link on the way is followed
// only when the user or root made it. Each step is looked at through a descriptor opened without
// following it, so what is checked is what is read and replaced.

#include "system/FileDescriptor.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

struct StoreFile {
    enum class Kind {
        InFolder,   // whatever stands at the name in the settings folder, itself no link
        Linked,     // a file of the user's (or nothing yet) that the user's links lead to
        RefusedLink // a link that is not followed
    };
    Kind kind = Kind::InFolder;
    FileDescriptor linkedFolder; // Linked: the folder of the linked file
    std::string name;            // Linked: its name in that folder
    std::string shown;           // Linked: its path, for messages
    std::string refusal;         // RefusedLink: why it is not followed
    // What stands there as looked at: the file (InFolder, Linked) or the link (RefusedLink); nothing
    // when it is missing.
    std::optional<struct stat> info;
};

// The folder part of path, as the system reads it ("." when it has none).
std::string folderOf(const std::string& path);

// The store at name in folder (an open descriptor); shown is its path, for messages.
StoreFile findStoreFile(int folder, const std::string& name, const std::string& shown);

} // namespace platform
