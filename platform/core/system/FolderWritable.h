#pragma once
// Whether this user may make files in a folder. The file system is asked first, which answers for a
// read-only mount and for an NFS server that maps root to nobody; where it says yes, a file is made
// and dropped, since a FUSE file system without an access check of its own (sshfs) says yes to every
// question and only its server's answer to a real file tells.

#include <string>

namespace platform {

// 0 when a file can be made in folder (an open descriptor), else why not (an errno value). The file
// made has no name where the file system allows that; elsewhere it is named probeStem and a few random
// letters and removed at once.
int folderWriteError(int folder, const std::string& probeStem);

} // namespace platform
