#pragma once
// A run as root on another user's settings (sudo -E keeps the player's HOME) runs as that user: it
// gives up root before it opens a settings file, the display or the sound, so the kernel decides what
// it may read and make, what it makes is the player's, and no file the player puts in its way is ever
// touched with root's rights. A run on root's own home (sudo -H, su -) stays root.

namespace platform {

// Whose settings they are: the owner of $NOMLET2_HOME, else of an absolute $XDG_CONFIG_HOME, else of
// the home folder, each the nearest folder of it that is there, found through no link another user
// made (see FolderWalk). Where that is not root and the run has root's ids (real, effective or saved),
// takes that user's: uid, the password file's group and groups (where it knows the user, else the
// folder's group), and makes sure root cannot be taken back. False when root could not be given up,
// told in one line: the run must stop.
bool runAsSettingsOwner();

} // namespace platform
