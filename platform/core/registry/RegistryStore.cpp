#include "RegistryStore.h"

#include "ConfigDir.h"
#include "system/FileLock.h"
#include "system/SetAside.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kOwnerReadWrite = 0600;
constexpr mode_t kPermissionBits = 0777;
constexpr int kMaxLinkHops = 40; // as many as the system follows before it calls it a loop
constexpr auto kLockWait = std::chrono::seconds(3);
// Long enough that a copy keeping the lock costs the loop next to nothing, short enough that a
// save held up for a moment still lands while the game runs.
constexpr auto kRetryAfter = std::chrono::seconds(5);
constexpr char kTemporarySuffix[] = ".tmp";
constexpr char kRandomPart[] = "XXXXXX";

// Closes the descriptor when it goes out of scope (which also releases a flock on it).
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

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

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of saves that were killed before their rename: "NAME.tmp" and "NAME.tmp.XXXXXX".
// Only called under the lock, when no other copy is writing one.
void removeLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const std::string plain = name + kTemporarySuffix;
    const size_t randomLength = std::strlen(kRandomPart);
    while (dirent* entry = readdir(dir)) {
        std::string_view found = entry->d_name;
        bool leftover = found == plain ||
                        (found.size() == plain.size() + 1 + randomLength && found.starts_with(plain + "."));
        if (leftover)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool copyFile(const std::string& from, const std::string& to) {
    FileHandle in(open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    std::string text;
    if (!in.ok() || !readAll(in.fd(), text))
        return false;
    FileHandle out(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerReadWrite));
    if (!out.ok())
        return false;
    if (!writeAll(out.fd(), text)) {
        unlink(to.c_str());
        errno = EIO;
        return false;
    }
    return true;
}

// Keeps what is at path beside it as "path.bad", "path.bad.1", ...: moved there, or (a file about
// to be replaced anyway) linked or copied there. Never over an earlier kept copy: link and the copy's
// exclusive create refuse an existing name.
bool keepAside(const std::string& path, bool move, std::string& kept, std::string& problem) {
    if (move)
        return moveAside(path, kept, problem);
    return setAside(
        path,
        [&path](const std::string& name) {
            return link(path.c_str(), name.c_str()) == 0 || (errno != EEXIST && copyFile(path, name));
        },
        kept, problem);
}

bool lockWithin(int fd, bool mayWait) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return false;
    errno = EWOULDBLOCK;
    if (!mayWait)
        return false;
    const RegistryFileCalls& calls = registryFileCalls();
    return calls.waitForLock(fd, calls.lockWait);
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

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string leadsNowhere(int error) {
    return std::string("it is a link that leads nowhere (") + std::strerror(error) + ")";
}

// Turns the link at path into the file it names at the end of its chain of links. That file need not
// exist yet (a dotfiles manager may link to one it has not made): its folder must.
bool followLinks(std::string& path, std::string& problem) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char text[PATH_MAX];
        ssize_t length = readlink(path.c_str(), text, sizeof text);
        if (length < 0 || static_cast<size_t>(length) >= sizeof text) {
            problem = leadsNowhere(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string next(text, static_cast<size_t>(length));
        if (!next.starts_with('/'))
            next = folderOf(path) + "/" + next;
        struct stat info;
        const bool found = lstat(next.c_str(), &info) == 0;
        if (found && S_ISLNK(info.st_mode)) {
            path = next;
            continue;
        }
        const std::string name = nameOf(next);
        char resolved[PATH_MAX];
        if (found || errno != ENOENT) {
            if (!realpath(next.c_str(), resolved)) {
                problem = leadsNowhere(errno);
                return false;
            }
            path = resolved;
            return true;
        }
        if (name.empty() || name == "." || name == ".." || !realpath(folderOf(next).c_str(), resolved) ||
            !isFolder(resolved)) {
            problem = leadsNowhere(ENOENT);
            return false;
        }
        path = std::string(resolved) + (resolved[1] ? "/" : "") + name;
        return true;
    }
    problem = leadsNowhere(ELOOP);
    return false;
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

} // namespace

bool RegistryStore::FileIdentity::operator==(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

RegistryFileCalls& registryFileCalls() {
    static RegistryFileCalls calls{::rename, ::fsync, lockFileWithin, kLockWait, kRetryAfter, kMaxFileSize};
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
    folderKnown_ = !dir_.empty() && isFolder(dir_);
    lastRead_ = readFile(view_);
    report(lastRead_);
}

void RegistryStore::report(const FileRead& read) {
    const std::string where = path();
    const char* file = where.c_str();
    if (!read.problem.empty()) {
        // Read again at every save while it stays unreadable: told once.
        if (reportedProblems_.insert(read.problem).second)
            std::fprintf(stderr, "nomlet2: settings file %s %s; using the default settings\n", file,
                         read.problem.c_str());
        return;
    }
    for (const RegFileProblem& line : read.lines)
        std::fprintf(stderr, "nomlet2: settings file %s line %zu %s; that line is left out\n", file,
                     line.line, line.what.c_str());
    if (read.linesLeftOut > read.lines.size())
        std::fprintf(stderr, "nomlet2: settings file %s: %zu more damaged lines left out\n", file,
                     read.linesLeftOut - read.lines.size());
}

RegistryStore::FileRead RegistryStore::readFile(RegistryData& data) const {
    FileRead read;
    if (dir_.empty())
        return read;
    // Non-blocking, so a FIFO in its place cannot hold up the start.
    FileHandle file(open(path().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.ok() && (errno == ENOENT || errno == ENOTDIR))
        return read;
    struct stat info;
    if (!file.ok() || fstat(file.fd(), &info) != 0) {
        read.state = errno == ELOOP ? FileState::NotAFile : FileState::Damaged;
        read.problem = "cannot be read (" + errorText() + ")";
        return read;
    }
    read.identity = identityOf(info);
    if (!S_ISREG(info.st_mode)) {
        read.state = FileState::NotAFile;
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
    if (!readAll(file.fd(), text)) {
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
    std::string problem;
    if (saveLocked(wait, problem)) {
        reportedSaveFailure_.clear();
        retryAt_.reset();
        return ERROR_SUCCESS;
    }
    retryAt_ = std::chrono::steady_clock::now() + registryFileCalls().retryAfter;
    if (problem != reportedSaveFailure_)
        std::fprintf(stderr, "nomlet2: cannot save settings to %s: %s\n", path().c_str(), problem.c_str());
    reportedSaveFailure_ = problem;
    return ERROR_ACCESS_DENIED;
}

bool RegistryStore::prepareFolder(std::string& problem) {
    if (dir_.empty()) {
        problem = "no home folder";
        return false;
    }
    struct stat info;
    bool found = stat(dir_.c_str(), &info) == 0;
    if (found && S_ISDIR(info.st_mode)) {
        folderKnown_ = true;
        return true;
    }
    // Made again it would hold only this run's changes, and nothing that removed it asked for that.
    if (folderKnown_ && !found && errno == ENOENT) {
        problem = "its folder was removed while the program ran";
        return false;
    }
    if (!makeConfigDir(dir_)) {
        problem = "cannot create the folder (" + errorText() + ")";
        return false;
    }
    folderKnown_ = true;
    return true;
}

int RegistryStore::openLock(std::string& problem) const {
    const std::string lockPath = path() + ".lock";
    struct stat info;
    if (lstat(lockPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A folder, FIFO or link there would block every save for good.
        std::string kept;
        if (!keepAside(lockPath, true, kept, problem))
            return -1;
        // Another copy may have moved it first and made the real lock since: that one goes back.
        if (lstat(kept.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            renameat2(AT_FDCWD, kept.c_str(), AT_FDCWD, lockPath.c_str(), RENAME_NOREPLACE);
        else
            std::fprintf(stderr, "nomlet2: %s is not a lock file; it is moved to %s\n", lockPath.c_str(),
                         kept.c_str());
    }
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerReadWrite);
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem =
            "cannot open the lock file " + lockPath + " (" + (fd >= 0 ? "not a file" : errorText()) + ")";
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

bool RegistryStore::saveLocked(LockWait wait, std::string& problem) {
    if (!prepareFolder(problem))
        return false;
    FileHandle lock(openLock(problem));
    if (!lock.ok())
        return false;
    if (!lockWithin(lock.fd(), wait == LockWait::Bounded)) {
        if (errno != EWOULDBLOCK)
            problem = "cannot lock the file (" + errorText() + ")";
        else if (wait == LockWait::None)
            problem = "another copy keeps the settings locked; trying again later";
        else // the save at exit: nothing comes after it
            problem = "another copy kept the settings locked; the settings changed in this run are not saved";
        return false;
    }
    // Another copy may have saved since we last read: start from what the file holds now.
    FileIdentity now;
    struct stat info;
    if (stat(path().c_str(), &info) == 0)
        now = identityOf(info);
    bool unchanged = now == lastRead_.identity && (now.exists || lastRead_.state == FileState::Missing);
    if (!unchanged) {
        RegistryData fresh;
        FileRead read = readFile(fresh);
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
    std::string target;
    if (!targetPath(target, problem))
        return false;
    bool damaged = lastRead_.state == FileState::Damaged || lastRead_.state == FileState::NotAFile;
    if (damaged && !lastRead_.keptAside) {
        std::string kept;
        if (!keepAside(target, lastRead_.state == FileState::NotAFile, kept, problem))
            return false;
        std::fprintf(stderr, "nomlet2: the damaged settings file is kept as %s\n", kept.c_str());
        lastRead_.keptAside = true;
    }
    if (!writeFile(*text, target, problem))
        return false;
    lastRead_ = FileRead();
    lastRead_.state = FileState::Read;
    if (stat(path().c_str(), &info) == 0)
        lastRead_.identity = identityOf(info);
    pending_.clear();
    return true;
}

bool RegistryStore::targetPath(std::string& target, std::string& problem) const {
    target = path();
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    // A linked settings file (say, from a folder of dotfiles) is written through; the link stays.
    if (!followLinks(target, problem))
        return false;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = "it is a link to something that is not a settings file";
        return false;
    }
    return true;
}

bool RegistryStore::writeFile(const std::string& text, const std::string& target,
                              std::string& problem) const {
    const RegistryFileCalls& calls = registryFileCalls();
    const std::string folder = folderOf(target);
    removeLeftovers(folder, nameOf(target));
    // The file replaced keeps its permissions (a linked one may be meant for others to read).
    mode_t mode = kOwnerReadWrite;
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        mode = info.st_mode & kPermissionBits;
    // A new name each time, made with O_EXCL: a link planted at the name is never followed.
    std::string temporary = target + kTemporarySuffix + "." + kRandomPart;
    FileHandle file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.ok()) {
        problem = "cannot create a temporary file (" + errorText() + ")";
        return false;
    }
    bool written = fchmod(file.fd(), mode) == 0 && writeAll(file.fd(), text) && calls.fsync(file.fd()) == 0 &&
                   calls.rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        problem = errorText();
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    FileHandle dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok())
        calls.fsync(dir.fd());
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
