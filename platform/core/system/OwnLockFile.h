#pragma once
// The program's lock files in the settings folder: each a regular file this user can open for reading
// and writing (a lock on NFS needs a descriptor open for writing), whoever the file system says owns
// it. Whatever else stands at the name (a link, a folder, a FIFO, or a file the user may not open, such
// as one a run as root left) would keep the lock from working for good, so it is moved aside to the
// first free ".bad" name, told, and a new file made in its place.

#include "system/FileDescriptor.h"

#include <functional>
#include <string>

namespace platform {

// The lock file at name in folder (an open descriptor), opened, and made 0600 when missing;
// shownFolder names the folder in what is told. mayMend is asked before anything is moved: false
// leaves it there, and nothing is opened. Not open when no file could be had: problem then says why in
// words (the caller tells it, once) and errno is kept.
FileDescriptor openOwnLockFile(int folder, const std::string& name, const std::string& shownFolder,
                               const std::function<bool()>& mayMend, std::string* problem);

// The lock file opened as above and locked with lock (true once locked; false with errno set when it is
// held elsewhere or cannot be locked), which *locked tells. A file moved or removed between the open and
// the lock is no lock: the one at the name now is taken instead, a few times at most. Not open (errno
// set, problem saying why) when no file could be had; open and not locked (errno from lock) when the
// lock could not be taken.
FileDescriptor lockOwnLockFile(int folder, const std::string& name, const std::string& shownFolder,
                               const std::function<bool()>& mayMend, const std::function<bool(int fd)>& lock,
                               bool* locked, std::string* problem);

} // namespace platform
