#pragma once
// A folder reached by its path one name at a time, never through a link another user made: a link on
// the way is followed only when the running user made it or root did (see LinkSteps::makerOf for who
// made one). So a run as root that keeps the player's home (sudo -E) never goes where a link the player
// planted points (their ~/.config made a link to a folder of root's, say), while everyone still follows
// the system's own links and their own.
// Each name is opened without following it and looked at through that descriptor, and a link's text is
// read from the same descriptor, so what is checked is what is used.

#include "system/FileDescriptor.h"

#include <string>
#include <sys/stat.h>

namespace platform {

struct FolderWalk {
    enum class End {
        Opened,       // folder is open
        Missing,      // a name on the way is not there (only where nothing is made)
        RefusedLink,  // a link another user made is on the way
        NotEntered,   // a folder on the way, or the folder itself, may not be entered by this user
        NotMade,      // a missing folder on the way could not be made
        OthersFolder, // rootsOnly: a folder on the way, or the folder itself, is another user's
        OpenToOthers, // rootsOnly: other users may write into the folder itself
        Failed        // anything else: the path is too long, a file stands on the way, a loop of links
    };
    End end = End::Failed;
    FileDescriptor folder; // Opened: the folder, open for reading (only for searching, when so asked)
    int error = 0;         // why not, but for RefusedLink
    // As a path: Opened, the folder reached (links followed); else the link, or the folder not entered
    // or made, where the walk stopped (empty: the folder itself).
    std::string at;
    // Not Opened: the deepest folder the walk reached (O_PATH), where it has one, and the names it did
    // not walk from there (the one it stopped at first, a link's text in place of the link), joined by
    // '/'.
    FileDescriptor reached;
    std::string unwalked;
    // The owner of the deepest folder, or the maker of the deepest link, on the way (the one the walk
    // stopped at included) that is not root, and its group: whose the path is. 0 where all were root's.
    uid_t owner = 0;
    gid_t ownersGroup = 0;

    // What stops the use of the settings folder shown (its path), in one line's words without the
    // program's name; not escaped yet.
    std::string problem(const std::string& shown) const;
};

// Walks path: from a folder open as from (AT_FDCWD for the current one) when it is relative; shownFrom is
// from's path for what is told ("" for the current folder). With make, a missing folder on the way is
// made owner-only (0700). With searchOnly the folder is opened only to reach the names in it (O_PATH),
// so one this user may enter but not read (mode 0300) opens too. With rootsOnly (a run as root on its
// own settings) every folder on the way must be root's, and the folder itself one only root may write
// into: a run that stays root never makes or writes anything in a folder of another user's.
FolderWalk walkToFolder(int from, const std::string& shownFrom, const std::string& path, bool make,
                        bool searchOnly = false, bool rootsOnly = false);

// Whether error says this user may not enter a folder (or look up a name in it).
bool refusesEntry(int error);

// Whether users other than its owner may write into the folder looked at as folder (a group or other
// write bit): nobody can then say who put a name there.
inline bool othersMayWriteInto(const struct stat& folder) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

} // namespace platform
