#pragma once
// A run as root on another user's settings (sudo -E keeps the player's HOME) runs as that user: it
// gives up root before it opens a settings file, the display or the sound, so the kernel decides what
// it may read and make, what it makes is the player's, and no file the player puts in its way is ever
// touched with root's rights. A run whose whole settings path is root's (sudo -H, su -) stays root.

namespace platform {

// Whose settings they are: walked along the settings path (see FolderWalk) to the settings folder or
// as far as it goes, the owner of the deepest folder on it, or the maker of the deepest link, that is
// not root. Where there is one and the run has root's ids (real, effective or saved), takes that user's:
// uid, the password file's group and groups (where it knows the user, else the group of what was
// found, which must not be one of the system's), and makes sure root cannot be taken back. Where HOME
// named root's folder and the settings are not found through it, HOME, USER and LOGNAME are then the
// user's, as su sets them, so the display and the sound are found as that user finds them. A run that
// stays root keeps to root's folders from then on (see keepToRootsFolders). False when root could not
// be given up, told in one line: the run must stop.
bool runAsSettingsOwner();

} // namespace platform
