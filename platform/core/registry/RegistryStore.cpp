#include "RegistryStore.h"

#include "ConfigDir.h"
#include "process/SettingsFolderLock.h"
#include "registry/StoreFile.h"
#include "system/FileLock.h"
#include "system/Messages.h"
#include "system/SetAside.h"
#include "system/UniqueFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kFileName[] = "registry.reg";
constexpr mode_t kOwnerReadWrite = 0600;
constexpr mode_t kPermissionBits = 0777;
constexpr auto kLockWait = std::chrono::seconds(3);
// Long enough that a process keeping the lock costs the loop next to nothing, short enough that a
// save held up for a moment still lands while the game runs.
constexpr auto kRetryAfter = std::chrono::seconds(5);
// The temporary file in the settings folder: "registry.reg.tmp.XXXXXX", cleared when a killed save
// left it. Beside a linked file elsewhere it is "NAME.linktmp.XXXXXX", which nobody clears: the folder
// there is not ours to lock, and another save may be writing one.
constexpr char kTemporarySuffix[] = ".tmp.";
constexpr char kLinkedTemporarySuffix[] = ".linktmp.";

std::string errorText() {
    return std::strerror(errno);
}

bool writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& text) {
    char buffer[1 << 16];
    while (true) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Temporary files of saves that were killed before their rename: "registry.reg.tmp" (an older
// spelling) and "registry.reg.tmp.XXXXXX". Only called under the folder's lock, when no other process
// is writing one.
void removeLeftovers(int folder) {
    FileDescriptor listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing.ok() ? fdopendir(listing.get()) : nullptr;
    if (!dir)
        return;
    listing.release();
    const std::string plain = std::string(kFileName) + ".tmp";
    const std::string numbered = kStoreTemporaryStem;
    while (dirent* entry = readdir(dir)) {
        std::string_view found = entry->d_name;
        if (found == plain ||
            (found.size() == numbered.size() + kUniqueLetters && found.starts_with(numbered)))
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(dir);
}

// A new file beside name in folder, made with O_EXCL under a random name, so a link planted at a name
// is never followed. Its name (within the file-name limit, however long name is) goes to temporary.
FileDescriptor createTemporary(int folder, const std::string& name, bool linked, std::string& temporary) {
    const std::string suffix = linked ? kLinkedTemporarySuffix : kTemporarySuffix;
    const std::string stem = name.substr(0, NAME_MAX - suffix.size() - kUniqueLetters) + suffix;
    return FileDescriptor(createUniqueFile(folder, stem, kOwnerReadWrite, &temporary));
}

bool copyFile(int folder, const std::string& from, const std::string& to) {
    FileDescriptor in(openat(folder, from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    std::string text;
    if (!in.ok() || !readAll(in.get(), text))
        return false;
    FileDescriptor out(
        openat(folder, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerReadWrite));
    if (!out.ok())
        return false;
    if (!writeAll(out.get(), text)) {
        unlinkat(folder, to.c_str(), 0);
        errno = EIO;
        return false;
    }
    return true;
}

// Keeps what is at name in folder beside it as "NAME.bad", "NAME.bad.1", ...: moved there, or (a file
// about to be replaced anyway) linked or copied there. Never over an earlier kept copy: link and the
// copy's exclusive create refuse an existing name.
bool keepAside(int folder, const std::string& name, bool move, std::string& kept, std::string& problem) {
    if (move)
        return moveAside(folder, name, kept, problem);
    return setAside(
        name,
        [folder, &name](const std::string& to) {
            return linkat(folder, name.c_str(), folder, to.c_str(), 0) == 0 ||
                   (errno != EEXIST && copyFile(folder, name, to));
        },
        kept, problem);
}

std::string sizeText(size_t bytes) {
    constexpr size_t kMegabyte = 1 << 20;
    constexpr size_t kKilobyte = 1 << 10;
    if (bytes % kMegabyte == 0)
        return std::to_string(bytes / kMegabyte) + " MB";
    if (bytes % kKilobyte == 0)
        return std::to_string(bytes / kKilobyte) + " KB";
    return std::to_string(bytes) + " bytes";
}

RegistryStore::FileIdentity identityOf(const struct stat& info) {
    RegistryStore::FileIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    identity.changed = info.st_ctim;
    return identity;
}

// What stands at the store as it was looked up: the file, or a refused link itself.
RegistryStore::FileIdentity identityOf(const StoreFile& store) {
    return store.info ? identityOf(*store.info) : RegistryStore::FileIdentity();
}

} // namespace

bool RegistryStore::FileIdentity::operator==(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

RegistryFileCalls& registryFileCalls() {
    static RegistryFileCalls calls{
        [](int folder, const char* from, const char* to) { return renameat(folder, from, folder, to); },
        ::fsync,
        lockFileWithin,
        kLockWait,
        kRetryAfter,
        kMaxFileSize};
    return calls;
}

RegistryStore& RegistryStore::instance() {
    // Never destroyed, so game objects torn down late can still use it; an exit hook saves what is pending.
    static RegistryStore* store = [] {
        std::atexit([] { RegistryStore::instance().save(); });
        return new RegistryStore;
    }();
    return *store;
}

const RegistryData& RegistryStore::view() {
    ensureLoaded();
    return view_;
}

void RegistryStore::change(RegistryChange change) {
    ensureLoaded();
    view_.apply(change);
    pending_.push_back(std::move(change));
}

void RegistryStore::reload() {
    *this = RegistryStore();
}

void RegistryStore::ensureLoaded() {
    if (loaded_)
        return;
    loaded_ = true;
    dir_ = configDir();
    openFolder();
    lastRead_ = readFile(view_);
    report(lastRead_);
}

void RegistryStore::openFolder() {
    // A run that cannot reach the folder said so at its start: nothing there is read or saved.
    if (dir_.empty() || settingsFolderLock().readsNothing(dir_) || adoptHeldFolder())
        return;
    FolderWalk walk = openConfigDir(dir_, false);
    folder_ = std::move(walk.folder);
    // Missing, it is made at the first save; a file in its place is found by that save too.
    const bool later = walk.end == FolderWalk::End::Missing ||
                       (walk.end == FolderWalk::End::Failed && walk.error == ENOTDIR);
    if (!folder_.ok() && !later)
        folderProblem_ = walk.problem(dir_);
}

bool RegistryStore::adoptHeldFolder() {
    const int held = settingsFolderLock().heldFolder(dir_);
    if (held < 0)
        return false;
    folder_.reset(fcntl(held, F_DUPFD_CLOEXEC, 0));
    heldForTheRun_ = true;
    return true;
}

void RegistryStore::report(const FileRead& read) {
    const std::string file = path();
    if (!read.problem.empty()) {
        // Read again at every save while it stays unreadable: told once.
        if (reportedProblems_.insert(read.problem).second)
            tell("settings file {} {}; using the default settings", {file, read.problem});
        return;
    }
    for (const RegFileProblem& line : read.lines)
        tell("settings file {} line {} {}; that line is left out",
             {file, std::to_string(line.line), line.what});
    if (read.linesLeftOut > read.lines.size())
        tell("settings file {}: {} more damaged lines left out",
             {file, std::to_string(read.linesLeftOut - read.lines.size())});
}

RegistryStore::FileRead RegistryStore::readFile(RegistryData& data) const {
    FileRead read;
    if (!folder_.ok()) {
        if (!folderProblem_.empty())
            read.problem = "cannot be read: " + folderProblem_;
        return read;
    }
    return readFile(findStoreFile(folder_.get(), kFileName, path()), data);
}

RegistryStore::FileRead RegistryStore::readFile(const StoreFile& store, RegistryData& data) const {
    FileRead read;
    if (store.kind == StoreFile::Kind::RefusedLink) {
        read.state = FileState::Unusable;
        read.identity = identityOf(*store.info);
        read.problem = store.refusal;
        return read;
    }
    const bool linked = store.kind == StoreFile::Kind::Linked;
    if (linked && !store.info)
        return read;
    // Non-blocking, so a FIFO in its place cannot hold up the start; never through a link put there
    // since it was looked at.
    FileDescriptor file(openat(linked ? store.linkedFolder.get() : folder_.get(),
                               linked ? store.name.c_str() : kFileName,
                               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.ok() && (errno == ENOENT || errno == ENOTDIR))
        return read;
    struct stat info;
    if (!file.ok() || fstat(file.get(), &info) != 0) {
        // A link put there since, or a file the user may not read: no copy of it can be made.
        const bool unusable = errno == ELOOP || errno == EACCES || errno == EPERM;
        read.state = unusable ? FileState::Unusable : FileState::Damaged;
        read.problem = "cannot be read (" + errorText() + ")";
        return read;
    }
    read.identity = identityOf(info);
    if (linked && !(read.identity == identityOf(*store.info))) {
        // Replaced between the look and the open: not known to be the user's, so nothing is kept of it.
        read.state = FileState::Damaged;
        read.problem = "was replaced while it was read";
        read.keptAside = true;
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.state = FileState::Unusable;
        read.problem = "is not a settings file";
        return read;
    }
    read.state = FileState::Damaged;
    const size_t sizeLimit = registryFileCalls().sizeLimit;
    if (static_cast<size_t>(info.st_size) > sizeLimit) {
        read.problem = "is larger than " + sizeText(sizeLimit);
        return read;
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    if (!readAll(file.get(), text)) {
        read.problem = "cannot be read (" + errorText() + ")";
        return read;
    }
    RegFileReading reading = parseRegFile(text, data);
    read.lines = std::move(reading.problems);
    read.linesLeftOut = reading.linesLeftOut;
    // Text that yields not even a key is not a settings file that lost a line or two: the line ends
    // were not understood, or it is something else altogether. Kept aside like any damage.
    if (reading.keysRead == 0 && reading.hasText && reading.linesLeftOut == 0)
        read.problem = "holds no key or value that can be read";
    else if (reading.linesLeftOut == 0)
        read.state = FileState::Read;
    return read;
}

LONG RegistryStore::save() {
    return trySave(LockWait::Bounded);
}

void RegistryStore::saveWhenDue() {
    if (pending_.empty() || (retryAt_ && std::chrono::steady_clock::now() < *retryAt_))
        return;
    // Never waits: a wait here would freeze the window, and a later message tries again.
    trySave(LockWait::None);
}

LONG RegistryStore::trySave(LockWait wait) {
    if (pending_.empty())
        return ERROR_SUCCESS;
    // The run said at its start that this folder cannot be written: no save is tried, nor told again.
    if (settingsFolderLock().savesNothing(dir_))
        return ERROR_ACCESS_DENIED;
    std::string problem;
    if (saveLocked(wait, problem)) {
        reportedSaveFailure_.clear();
        retryAt_.reset();
        return ERROR_SUCCESS;
    }
    retryAt_ = std::chrono::steady_clock::now() + registryFileCalls().retryAfter;
    if (problem != reportedSaveFailure_)
        tell("cannot save settings to {}: {}", {path(), problem});
    reportedSaveFailure_ = problem;
    return ERROR_ACCESS_DENIED;
}

bool RegistryStore::prepareFolder(std::string& problem) {
    // The program's entry may take the folder after the store's first use: from then on it works there.
    if (!heldForTheRun_)
        adoptHeldFolder();
    if (folder_.ok()) {
        // Made again it would hold only this run's changes, and nothing that removed it asked for that.
        struct stat info;
        if (fstat(folder_.get(), &info) == 0 && info.st_nlink == 0) {
            problem = "its folder was removed while the program ran";
            return false;
        }
        return true;
    }
    if (dir_.empty()) {
        problem = "no home folder";
        return false;
    }
    FolderWalk walk = openConfigDir(dir_, true);
    if (walk.end != FolderWalk::End::Opened) {
        problem = walk.problem(dir_);
        return false;
    }
    folder_ = std::move(walk.folder);
    return true;
}

bool RegistryStore::lockFolder(FolderLock& lock, LockWait wait, std::string& problem) {
    if (heldForTheRun_)
        return true;
    const RegistryFileCalls& calls = registryFileCalls();
    const auto waitFor = wait == LockWait::Bounded ? calls.lockWait : std::chrono::milliseconds(0);
    switch (lock.take(folder_.get(), dir_, waitFor, calls.waitForLock)) {
    case FolderLock::Result::Held:
        return true;
    case FolderLock::Result::InUse:
        if (wait == LockWait::None)
            problem = "another copy keeps the settings locked; trying again later";
        else // the save at exit: nothing comes after it
            problem = "another copy kept the settings locked; the settings changed in this run are not saved";
        return false;
    case FolderLock::Result::NoLocks:
    case FolderLock::Result::Failed:
        // No lock costs the settings: saved all the same.
        if (!toldUnlocked_)
            tell("cannot lock the settings folder {}: {}; saving without the lock", {dir_, lock.problem()});
        toldUnlocked_ = true;
        return true;
    }
    return false;
}

bool RegistryStore::saveLocked(LockWait wait, std::string& problem) {
    if (!prepareFolder(problem))
        return false;
    FolderLock lock;
    if (!lockFolder(lock, wait, problem))
        return false;
    // Another process may have saved since we last read: start from what the file holds now. The store
    // is looked up once for the save, so what is read and what is replaced are the same.
    const StoreFile store = findStoreFile(folder_.get(), kFileName, path());
    const FileIdentity now = identityOf(store);
    bool unchanged = now == lastRead_.identity && (now.exists || lastRead_.state == FileState::Missing);
    if (!unchanged) {
        RegistryData fresh;
        FileRead read = readFile(store, fresh);
        report(read);
        for (const RegistryChange& change : pending_)
            fresh.apply(change);
        view_ = std::move(fresh);
        lastRead_ = std::move(read);
    }
    const size_t sizeLimit = registryFileCalls().sizeLimit;
    std::optional<std::string> text = formatRegFileWithinLimit(view_, sizeLimit);
    if (!text) {
        problem = "the settings would take more than " + sizeText(sizeLimit) + "; the file stays as it was";
        return false;
    }
    const Target target = targetOf(store);
    const bool unusable = lastRead_.state == FileState::Unusable;
    if ((unusable || lastRead_.state == FileState::Damaged) && !lastRead_.keptAside) {
        std::string kept;
        if (!keepAside(target.folder, target.name, unusable, kept, problem))
            return false;
        const std::string keptPath = folderOf(target.shown) + "/" + kept;
        if (unusable)
            tell("what stood at {} is moved aside to {}", {target.shown, keptPath});
        else
            tell("the damaged settings file is kept as {}", {keptPath});
        lastRead_.keptAside = true;
    }
    if (!writeFile(*text, target, problem))
        return false;
    lastRead_ = FileRead();
    lastRead_.state = FileState::Read;
    lastRead_.identity = identityOf(findStoreFile(folder_.get(), kFileName, path()));
    pending_.clear();
    return true;
}

RegistryStore::Target RegistryStore::targetOf(const StoreFile& store) const {
    Target target;
    if (store.kind != StoreFile::Kind::Linked) {
        // The file itself, or a link refused and moved aside before the new file takes its place.
        target.folder = folder_.get();
        target.name = kFileName;
        target.shown = path();
        return target;
    }
    target.folder = store.linkedFolder.get();
    target.name = store.name;
    target.shown = store.shown;
    target.linked = true;
    // A linked file may be meant for others to read and keeps its mode, unless that mode keeps its owner
    // out.
    if (store.info && (store.info->st_mode & kOwnerReadWrite) == kOwnerReadWrite)
        target.mode = store.info->st_mode & kPermissionBits;
    return target;
}

bool RegistryStore::writeFile(const std::string& text, const Target& target, std::string& problem) const {
    const RegistryFileCalls& calls = registryFileCalls();
    if (!target.linked)
        removeLeftovers(target.folder);
    std::string temporary;
    FileDescriptor file = createTemporary(target.folder, target.name, target.linked, temporary);
    if (!file.ok()) {
        problem = "cannot create a temporary file (" + errorText() + ")";
        return false;
    }
    bool written = fchmod(file.get(), target.mode) == 0 && writeAll(file.get(), text) &&
                   calls.fsync(file.get()) == 0 &&
                   calls.rename(target.folder, temporary.c_str(), target.name.c_str()) == 0;
    if (!written) {
        problem = errorText();
        // Only the file this save made: another one beside it may be another save's, in the middle of it.
        unlinkat(target.folder, temporary.c_str(), 0);
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    calls.fsync(target.folder);
    return true;
}

void saveRegistryChanges() {
    RegistryStore::instance().saveWhenDue();
}

void registryReload() {
    RegistryStore::instance().save();
    RegistryStore::instance().reload();
}

} // namespace platform
