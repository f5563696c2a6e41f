#pragma once
// The current user's registry file ("registry.reg" in the config directory) and the in-memory view
// of it that every registry call reads.
//
// Changes go to the view at once and are collected as pending changes; save() writes them all in one
// go. It runs when the message loop is done with a message or goes idle, and at exit, so a burst of
// changes (everything the game stores on Exit) replaces the file once: a kill at any moment leaves
// either the whole old state or the whole new one. Under a lock on "registry.reg.lock" (waited for a
// bounded time) it re-reads the file if another copy changed it, replays the pending changes on top,
// writes a new temporary file, syncs it and renames it over the old one.
//
// A damaged line is left out with a message and every other value stays in play; the damaged file is
// kept beside the store ("registry.reg.bad", "registry.reg.bad.1", ...) when it is first replaced.

#include "RegistryData.h"

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {

// The calls that make a save durable, replaceable by tests that count them.
struct RegistryFileCalls {
    int (*rename)(const char* from, const char* to);
    int (*fsync)(int fd);
    std::chrono::milliseconds lockWait;
};
RegistryFileCalls& registryFileCalls();

class RegistryStore {
  public:
    // What is known of the file on disk, to tell whether another copy replaced it since.
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const FileIdentity& other) const;
    };


    static RegistryStore& instance();

    // The file as last read with the pending changes on top; loaded at first use.
    const RegistryData& view();
    void change(RegistryChange change);
    // ERROR_SUCCESS, or an error code with the changes still pending for the next try.
    LONG save();
    // Forgets the view and the pending changes; the next use looks up the config directory again.
    void reload();

  private:
    enum class FileState { Missing, Read, Damaged, NotAFile };

    struct FileRead {
        FileState state = FileState::Missing;
        FileIdentity identity;
        std::string problem;                   // for Damaged as a whole and NotAFile
        std::vector<std::string> droppedLines; // for Damaged: "line N: ..."
    };

    void ensureLoaded();
    FileRead readFile(RegistryData& data) const;
    void report(const FileRead& read) const;
    bool saveLocked(std::string& problem);
    // Where the new file goes: registry.reg, or the target of the link it is.
    bool targetPath(std::string& target, std::string& problem) const;
    bool keepDamaged(const std::string& target, bool moveAside, std::string& problem) const;
    bool writeFile(const RegistryData& data, const std::string& target, std::string& problem) const;
    std::string path() const { return dir_ + "/registry.reg"; }

    bool loaded_ = false;
    std::string reportedSaveFailure_;
    std::string dir_;
    RegistryData base_; // the file as last read or written
    FileRead baseRead_;
    RegistryData view_; // base_ with the pending changes on top
    std::vector<RegistryChange> pending_;
};

// Saves what is pending; called when the message loop finishes a message or goes idle.
void saveRegistryChanges();

// Test hook: save what is pending (as the end of the program would), then drop the store's state so
// it is read again from the (possibly moved) config directory.
void registryReload();

} // namespace platform
