#pragma once
// The current user's registry file ("registry.reg" in the config directory) and the in-memory view
// of it that every registry call reads.
//
// Changes go to the view at once and are collected as pending changes; a save writes them all in
// one go. It runs when the message loop is done with a message or goes idle, and at exit, so a burst
// of changes (everything the game stores on Exit) replaces the file once: a kill at any moment leaves
// either the whole old state or the whole new one. Under a lock on "registry.reg.lock" it re-reads the
// file if another copy changed it, replays the pending changes on top, writes a new temporary file,
// syncs it and renames it over the old one.
//
// The loop's save only tries the lock, so a copy that keeps it never freezes the window; a failed save
// is tried again by the loop after a back-off. The save at exit waits for the lock a bounded time and
// says so when the changes are lost.
//
// A damaged line is left out with a message and every other value stays in play; the damaged file is
// kept beside the store ("registry.reg.bad", "registry.reg.bad.1", ...) when it is first replaced.
// Something other than a file at the lock's name is moved aside the same way.

#include "RegFileFormat.h"
#include "RegistryData.h"

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {

// The calls, times and sizes of the file's reading and saving, replaceable by tests.
struct RegistryFileCalls {
    int (*rename)(const char* from, const char* to);
    int (*fsync)(int fd);
    // Waits for the lock another copy holds; false when the wait runs out.
    bool (*waitForLock)(int fd, std::chrono::milliseconds wait);
    std::chrono::milliseconds lockWait;
    // How long the loop leaves a failed save before it tries again.
    std::chrono::milliseconds retryAfter;
    // The largest file read, and so the largest written.
    size_t sizeLimit;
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
    // The save at exit: now, waiting a bounded time for the lock. ERROR_SUCCESS, or an error code with
    // the changes still pending.
    LONG save();
    // The message loop's save: never waits for the lock; skipped during the back-off after a failed one.
    void saveWhenDue();
    // Forgets the view and the pending changes; the next use looks up the config directory again.
    void reload();

private:
    enum class FileState { Missing, Read, Damaged, NotAFile };
    enum class LockWait { Bounded, None };

    struct FileRead {
        FileState state = FileState::Missing;
        FileIdentity identity;
        std::string problem;               // for Damaged as a whole and NotAFile
        std::vector<RegFileProblem> lines; // for Damaged: the first lines left out
        size_t linesLeftOut = 0;           // all of them
        bool keptAside = false;            // a damaged file is kept beside the store already
    };

    void ensureLoaded();
    FileRead readFile(RegistryData& data) const;
    void report(const FileRead& read);
    LONG trySave(LockWait wait);
    bool saveLocked(LockWait wait, std::string& problem);
    bool prepareFolder(std::string& problem);
    // The lock file, opened; a folder, FIFO or link in its place is moved aside first. -1 on failure.
    int openLock(std::string& problem) const;
    // Where the new file goes: registry.reg, or the file the link there names (made when missing).
    bool targetPath(std::string& target, std::string& problem) const;
    bool writeFile(const std::string& text, const std::string& target, std::string& problem) const;
    std::string path() const { return dir_ + "/registry.reg"; }

    bool loaded_ = false;
    std::string dir_;
    // Whether the folder existed at the start or was made by a save: one removed since stays removed.
    bool folderKnown_ = false;
    RegistryData view_; // the file as last read or written, with the pending changes on top
    FileRead lastRead_; // what was known of that file
    std::vector<RegistryChange> pending_;
    std::set<std::string> reportedProblems_; // a damaged or unreadable file is told once per run
    std::string reportedSaveFailure_;
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
};

// Saves what is pending; called when the message loop finishes a message or goes idle.
void saveRegistryChanges();

// Test hook: save what is pending (as the end of the program would), then drop the store's state so
// it is read again from the (possibly moved) config directory.
void registryReload();

} // namespace platform
