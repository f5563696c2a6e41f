#pragma once
// What a run makes in a folder another user owns belongs to that folder's owner, as if they had made
// it: a run as root that keeps the player's home (sudo -E) leaves the player's settings folder with
// nothing in it the player cannot open, and what an earlier such run left there of root's is given
// back. Only root can give a file away, so for everyone else nothing changes; where the file system
// refuses (NFS mapping root to nobody, a FUSE mount that forces its owners), neither does anything.
// Everything is done on open descriptors, never by path.

#include <string>

namespace platform {

// Gives the open file fd the owner and group of the open folder folderFd when they differ from the running
// user's; only root can, and a refusal changes nothing.
void giveToFolderOwner(int fd, int folderFd);

// A folder just made at name in the open folder folderFd, given as above: opened without following a
// link, and only when it is a folder of the running user's.
void giveMadeFolder(int folderFd, const std::string& name);

// What an earlier run of this user left at name in the open folder folderFd, open as fd, given back as
// above: only a file of the running user's whose one name is that one, so a hard link planted there to
// another of their files is never given away.
void giveBackFile(int fd, int folderFd, const std::string& name);

// The open folder fd, when it is the running user's and the folder it is in (its "..") another user's,
// given back to that user.
void giveBackFolder(int fd);

} // namespace platform
