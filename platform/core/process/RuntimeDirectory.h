#pragma once
// The per-user directory for the program's socket: $XDG_RUNTIME_DIR/nomlet2, or
// /tmp/nomlet2-<uid> when that is not set. Created 0700; refused unless it is a real directory that the
// user owns and nobody else may enter. A refused directory (or a socket in it that is not what we
// made) is reported once, and the program uses a private directory of its own from then on: a second
// copy then cannot find its window to raise it, though the settings folder still keeps them apart. A
// run as root on another user's settings runs as that user (see SettingsOwnerRun), so what it makes in
// the player's XDG_RUNTIME_DIR (sudo -E) is the player's.

#include <string>

namespace platform {

// Empty only when not even a private directory of our own can be made.
std::string runtimeDirectory();

// Reports why the shared directory cannot be used and answers the program's own private directory,
// which runtimeDirectory answers from now on (empty when it cannot be made).
std::string useOwnRuntimeDirectory(const std::string& why);

// Whether path is absent or a socket of this user that is no link; why says what it is otherwise.
bool isOurSocket(const std::string& path, std::string* why);

// A file name made of the given UTF-16 name that can never change the path: letters, digits and '-'
// stay, everything else becomes "_XXXX" (its code unit in hex); long names are shortened with a hash.
std::string lockFileName(const char16_t* name);

// A short name that stands for one settings folder (its full path, hashed), for what the copies on
// that folder share in the runtime directory: copies on other folders never meet there.
std::string settingsFolderKey(const std::string& folder);

} // namespace platform
