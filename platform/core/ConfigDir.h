#pragma once
// Where the user's settings live: $NOMLET2_HOME when set (that folder itself), else
// $XDG_CONFIG_HOME/nomlet2, else ~/.config/nomlet2.

#include "system/FolderWalk.h"

#include <string>

namespace platform {

// path with each run of slashes made one and none at the end, but for "/" itself: every path the
// program shows or compares is spelt one way, however the variable was written.
std::string singleSlashed(const std::string& path);

// The config directory, with no doubled slash and none at the end ("/" stays as it is); empty when no
// home can be found.
std::string configDir();
// Opens dir for the file calls made relative to it, through no link another user made (see FolderWalk);
// with make, what is missing of it is made owner-only (0700). Once told the run stays root, only a
// folder of root's, reached through root's folders, that no other user may write into. Close-on-exec, so
// a program we start (the help viewer) never keeps it.
FolderWalk openConfigDir(const std::string& dir, bool make);
// This run stays root (see SettingsOwnerRun): from now on the settings folder is opened only where all
// of it is root's, so a folder another user made meanwhile on the way is never written into.
void keepToRootsFolders();
// Whether the settings path is built from the home folder (neither $NOMLET2_HOME nor an absolute
// $XDG_CONFIG_HOME is set).
bool settingsPathFromHome();

} // namespace platform
