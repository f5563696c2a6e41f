#pragma once
// One copy of the program per settings folder: the program opens the folder once and locks it for the
// whole run (see FolderLock for where the lock lies on each kind of file system). Nothing done inside
// the folder (a lock file removed, something planted at its name) can remove or replace the folder,
// so no second copy slips past the first while it runs. The store and the named mutexes work inside
// the folder opened here, so a folder moved, removed or swapped for a link meanwhile changes nothing
// for this run: a copy started later on the path works on whatever stands there now. The folder is
// reached through no link another user made (see FolderWalk). A folder that cannot be used at all is
// not locked, since nothing is saved there: the game's named mutex keeps one copy then (see NamedMutex).

#include "system/FileDescriptor.h"
#include "system/FolderLock.h"

#include <string>

namespace platform {

class SettingsFolderLock {
public:
    // Unguarded: the folder is used, but no lock can be had on it, so another copy started on it is
    // not kept out. ReadOnly: the folder is read but this user may not write it, so nothing is saved
    // into it this run (held where the lock could be had all the same). Closed: the folder is out of
    // this user's reach (there is none, it cannot be made or entered, its path is too long, or a link
    // another user made is on the way), so the run neither reads nor saves anything there. Each is
    // said once, in a run that does not give way to another copy; in none of them does the game
    // refuse to play.
    enum class State { NotTaken, Held, Unguarded, ReadOnly, Closed, InUse };

    // Opens and locks folder (made when missing) for the rest of the run; InUse when another copy
    // holds it. Only the first call takes it.
    State take(const std::string& folder);

    // Says, once, what the folder taken costs this run (nothing for a folder held or in use): held back
    // by take until the run knows that it plays, so that a copy that gives way says only that.
    void sayWhatItCosts();

    // The open folder when this run uses folder (held, unguarded or read only); else -1.
    int heldFolder(const std::string& folder) const;
    // This run saves nothing in folder (it may not write it or not reach it), and it was said why.
    bool savesNothing(const std::string& folder) const {
        return (state_ == State::ReadOnly || state_ == State::Closed) && folder == folder_;
    }
    // This run may not reach folder: nothing there is read either.
    bool readsNothing(const std::string& folder) const {
        return state_ == State::Closed && folder == folder_;
    }
    bool heldElsewhere(const std::string& folder) const {
        return state_ == State::InUse && folder == folder_;
    }
    // This run's lock on folder keeps no other copy out: the folder is not used for it (see NamedMutex
    // for what is used instead), or no lock can be had there.
    bool keepsNoCopyOut(const std::string& folder) const {
        return (savesNothing(folder) || state_ == State::Unguarded) && folder == folder_;
    }

private:
    State state_ = State::NotTaken;
    std::string folder_;
    std::string line_; // what the folder costs, until it is said
    FileDescriptor opened_;
    FolderLock lock_; // on opened_
};

// Never destroyed: the store's save at exit still works inside the folder held.
SettingsFolderLock& settingsFolderLock();

} // namespace platform
