#pragma once
// Named mutexes belong to the settings folder, as they belonged to the device: one lock file per name
// in the folder, locked while a handle to it is open. Copies of the program on one folder share them
// whatever their runtime folder; copies on different folders never meet. In a program whose folder is
// held by another copy (see SettingsFolderLock) every name is taken: that copy's lock files may have
// been removed from under it, so nothing there proves a name free. The lock files stay beside the
// folder's lock: a process that does not hold the folder (a test, a tool) marks a name only with its
// file, and the copy that holds the folder must still find that name taken. A name asked for again in
// the process that holds it is taken without its file being opened again: on NFS the lock belongs to
// the process, and closing any descriptor of the file would drop it. Where this user may not write or
// reach the settings folder (or there is none) no name is taken there: the name is a lock file in the
// user's runtime folder named after the settings folder's absolute path instead, so one copy still runs
// per folder, and the run says what the folder costs once the name shows it does not give way.

#include <optional>
#include <string>

namespace platform {

// The settings folder (empty when there is none) when this run found a named mutex taken already, else
// nothing. The program asks for its one name once at start, so this means another copy runs on the
// folder.
std::optional<std::string> settingsFolderInUse();

} // namespace platform
