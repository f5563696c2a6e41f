#pragma once
// The per-user folder where copies of the program meet (the lock of a settings folder that cannot be
// used, the socket of the copies' windows): $XDG_RUNTIME_DIR/nomlet2 where that runtime folder is the
// user's own and only they may write into it, else /tmp/nomlet2-<uid>. It is reached as the settings
// folder is, one name at a time through no link another user made (see FolderWalk); its parent is only
// searched, so a runtime folder of mode 0300 serves. The folder is made 0700 there, opened without
// following a link and checked on that descriptor: a real folder of the user's that nobody else may
// enter. Whatever is used inside goes through that descriptor. Where the runtime folder cannot be used,
// /tmp/nomlet2-<uid> is tried; where neither can, the program makes a private folder of its own and says
// once what that costs: no other copy is found there, so a second copy cannot bring this one's window to
// the front, and where the settings folder keeps no copy out either, nothing does.

#include <string>

namespace platform {

struct RuntimeFolder {
    int fd = -1;      // the checked folder, open for the rest of the process; -1 when there is none
    std::string path; // its path, for messages
    // A path that names the checked folder through its descriptor (/proc/self/fd/N): as short as a
    // socket's address needs, and a folder swapped in at path later cannot redirect it. Where /proc is
    // not there to answer for the descriptor, path itself.
    std::string reached;
};

// The folder the copies meet in, checked anew on each call (the environment may change); fd is -1 only
// when not even a private folder of our own can be made.
RuntimeFolder runtimeFolder();

// Reports why the shared folder cannot be used and answers the program's own private folder, which
// runtimeFolder answers from now on (fd -1 when it cannot be made).
RuntimeFolder useOwnRuntimeFolder(const std::string& why);

// path (one inside a folder runtimeFolder answered) with the folder's reached path put back to its
// own: what messages show. Any other path as it is.
std::string shownRuntimePath(const std::string& path);

// Where /tmp/nomlet2-<uid> is made instead of /tmp, for tests that must not touch the real one; empty
// puts back /tmp.
void setSharedTemporaryFolder(const std::string& folder);

// Whether path is absent or a socket of this user that is no link; why says what it is otherwise.
bool isOurSocket(const std::string& path, std::string* why);

// A file name made of the given UTF-16 name that can never change the path: letters, digits and '-'
// stay, everything else becomes "_XXXX" (its code unit in hex); long names are shortened with a hash.
std::string lockFileName(const char16_t* name);

// A short name that stands for one settings folder (its full path, hashed), for what the copies on
// that folder share in the runtime directory: copies on other folders never meet there. The path is
// resolved as the folder walk resolves it, as far as it goes, so every spelling of one folder (relative,
// past "..", through the user's link) is one key, also where the folder cannot be reached.
std::string settingsFolderKey(const std::string& folder);

} // namespace platform
