#pragma once
// One copy of the program per settings folder: the program locks the folder itself for the whole run.
// Nothing done inside the folder (a lock file removed, something planted at its name) can remove or
// replace the folder, so no second copy slips past the first while it runs.

#include <string>

namespace platform {

class SettingsFolderLock {
public:
    enum class State { NotTaken, Held, InUse, Failed };

    ~SettingsFolderLock();

    // Locks folder (made when missing) for the rest of the run; InUse when another copy holds it.
    // Failed sets problem to one line saying why. Only the first call takes it.
    State take(const std::string& folder, std::string* problem);

    bool heldHere(const std::string& folder) const { return state_ == State::Held && folder == folder_; }
    bool heldElsewhere(const std::string& folder) const { return state_ == State::InUse && folder == folder_; }

private:
    State state_ = State::NotTaken;
    std::string folder_;
    int fd_ = -1;
};

SettingsFolderLock& settingsFolderLock();

} // namespace platform
