#pragma once
// The current user's registry file ("registry.reg" in the config directory) and the in-memory view
// of it that every registry call reads.
//
// Changes go to the view at once and are kept as pending changes until save(), which runs when a key
// is closed and at process exit: under an exclusive lock on "registry.reg.lock" it re-reads the file,
// replays the pending changes on top, writes a temporary file, syncs it and renames it over the old
// one. So two running copies never lose each other's values, and a crash never leaves a torn file.

#include "RegistryData.h"

#include <string>
#include <vector>

namespace platform {

class RegistryStore {
  public:
    static RegistryStore& instance();

    // The file as last read with the pending changes on top; loaded at first use.
    const RegistryData& view();
    void change(RegistryChange change);
    // ERROR_SUCCESS, or an error code with the changes still pending for the next try.
    LONG save();
    // Forgets the view and the pending changes; the next use looks up the config directory again.
    void reload();

  private:
    enum class FileState { Missing, Read, Damaged };

    void ensureLoaded();
    FileState readFile(RegistryData& data, std::string& problem) const;
    bool writeFile(const RegistryData& data, std::string& problem) const;
    bool saveLocked(std::string& problem);
    std::string path() const { return dir_ + "/registry.reg"; }

    bool loaded_ = false;
    bool reportedSaveFailure_ = false;
    std::string dir_;
    RegistryData view_;
    std::vector<RegistryChange> pending_;
};

// Test hook: drop the store's state so it is read again from the (possibly moved) config directory.
void registryReload();

} // namespace platform
