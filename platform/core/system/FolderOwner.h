#pragma once
// What a run as root makes in a folder another user owns (the player's, under sudo keeping their
// environment) is given to that user, so that the player's own later runs may still use it.

namespace platform {

// Gives the open file fd the owner and group of the open folder folderFd when they differ from the running
// user's; only root can, and a refusal changes nothing.
void giveToFolderOwner(int fd, int folderFd);

} // namespace platform
