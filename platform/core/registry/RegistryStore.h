#pragma once
// The current user's registry file ("registry.reg" in the config directory) and the in-memory view
// of it that every registry call reads.
//
// Changes go to the view at once and are collected as pending changes; a save writes them all in
// one go. It runs when the message loop is done with a message or goes idle, and at exit, so a burst
// of changes (everything the game stores on Exit) replaces the file once: a kill at any moment leaves
// either the whole old state or the whole new one. Under the folder's lock it re-reads the file if
// another process changed it, replays the pending changes on top, writes a new temporary file, syncs
// it and renames it over the old one.
//
// Everything happens inside the folder opened once at the first use (the one the program holds for
// its run, else opened here): a folder moved meanwhile is still saved into, one removed is not made
// again, and no name depends on the length of the folder's path.
//
// In the program the folder is locked for the whole run, so a save takes no lock of its own. Without
// that (tests, tools) each save locks the folder for a moment: the loop's save only tries, so a process
// that keeps it never freezes the window, and a failed save is tried again by the loop after a
// back-off; the save at exit waits a bounded time and says so when the changes are lost.
//
// A damaged line is left out with a message and every other value stays in play; the damaged file is
// kept beside the store ("registry.reg.bad", "registry.reg.bad.1", ...) when it is first replaced.
// A file the user cannot read (another user's, mode 000) is moved there whole, and so is a link that
// is not followed (see StoreFile): a save never makes, replaces or keeps aside a file of another user's
// outside the folder.

#include "RegFileFormat.h"
#include "RegistryData.h"
#include "StoreFile.h"
#include "system/FileDescriptor.h"
#include "system/FolderLock.h"

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {

// The name the store's temporary files in the settings folder begin with (a few random letters follow):
// one a killed process left is removed at the next save.
inline constexpr char kStoreTemporaryStem[] = "registry.reg.tmp.";

// The calls, times and sizes of the file's reading and saving, replaceable by tests.
struct RegistryFileCalls {
    // Renames within the folder open as folder.
    int (*rename)(int folder, const char* from, const char* to);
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
    // Unusable: not a file, or one that cannot be opened: moved aside whole, never copied.
    enum class FileState { Missing, Read, Damaged, Unusable };
    enum class LockWait { Bounded, None };

    struct FileRead {
        FileState state = FileState::Missing;
        FileIdentity identity;
        std::string problem;               // for Damaged as a whole and Unusable
        std::vector<RegFileProblem> lines; // for Damaged: the first lines left out
        size_t linesLeftOut = 0;           // all of them
        bool keptAside = false;            // a damaged file is kept beside the store already
    };

    // Where the new file goes: registry.reg in the folder, or the file the user's links there lead to.
    struct Target {
        int folder = -1;
        std::string name;
        std::string shown; // its path, for messages
        bool linked = false;
        mode_t mode = S_IRUSR | S_IWUSR; // the new file's: owner-only, unless a linked file had another
    };

    void ensureLoaded();
    void openFolder();
    // Works in the folder the program holds for its run, when it holds this one.
    bool adoptHeldFolder();
    FileRead readFile(RegistryData& data) const;
    FileRead readFile(const StoreFile& store, RegistryData& data) const;
    void report(const FileRead& read);
    LONG trySave(LockWait wait);
    bool saveLocked(LockWait wait, std::string& problem);
    bool prepareFolder(std::string& problem);
    bool lockFolder(FolderLock& lock, LockWait wait, std::string& problem);
    Target targetOf(const StoreFile& store) const;
    bool writeFile(const std::string& text, const Target& target, std::string& problem) const;
    std::string path() const { return dir_ + "/registry.reg"; }

    bool loaded_ = false;
    std::string dir_;            // the folder's path when it was opened, for messages and to make it
    FileDescriptor folder_;      // the folder, once opened: every file call works inside it
    std::string folderProblem_;  // why it could not be opened at the first use, when that is told
    bool heldForTheRun_ = false; // the program holds its lock (or runs where none can be had)
    bool toldUnlocked_ = false;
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
