#include "RegistryStore.h"

#include "ConfigDir.h"
#include "RegFileFormat.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr off_t kMaxFileSize = 16 << 20;
constexpr mode_t kOwnerReadWrite = 0600;
constexpr size_t kMaxReportedLines = 10;
constexpr int kMaxKeptCopies = 1000;
constexpr auto kLockRetry = std::chrono::milliseconds(10);
constexpr auto kLockWait = std::chrono::seconds(3);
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

// Another copy may hold the lock for a moment; one that holds it for ever must not hang us.
bool lockWithin(int fd, std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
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
        bool leftover = found == plain || (found.size() == plain.size() + 1 + randomLength &&
                                           found.starts_with(plain + "."));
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
    static RegistryFileCalls calls{::rename, ::fsync, kLockWait};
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
    loaded_ = false;
    reportedSaveFailure_.clear();
    base_ = RegistryData();
    baseRead_ = FileRead();
    view_ = RegistryData();
    pending_.clear();
}

void RegistryStore::ensureLoaded() {
    if (loaded_)
        return;
    loaded_ = true;
    dir_ = configDir();
    baseRead_ = readFile(base_);
    report(baseRead_);
    view_ = base_;
}

void RegistryStore::report(const FileRead& read) const {
    const std::string where = path();
    const char* file = where.c_str();
    if (!read.problem.empty()) {
        std::fprintf(stderr, "nomlet2: settings file %s %s; using the default settings\n", file,
                     read.problem.c_str());
        return;
    }
    for (size_t i = 0; i < read.droppedLines.size() && i < kMaxReportedLines; ++i)
        std::fprintf(stderr, "nomlet2: settings file %s %s; that line is left out\n", file,
                     read.droppedLines[i].c_str());
    if (read.droppedLines.size() > kMaxReportedLines)
        std::fprintf(stderr, "nomlet2: settings file %s: %zu more damaged lines left out\n", file,
                     read.droppedLines.size() - kMaxReportedLines);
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
    if (info.st_size > kMaxFileSize) {
        read.problem = "is larger than " + std::to_string(kMaxFileSize >> 20) + " MB";
        return read;
    }
    std::string text;
    if (!readAll(file.fd(), text)) {
        read.problem = "cannot be read (" + errorText() + ")";
        return read;
    }
    for (const RegFileProblem& problem : parseRegFile(text, data))
        read.droppedLines.push_back("line " + std::to_string(problem.line) + " " + problem.what);
    if (read.droppedLines.empty())
        read.state = FileState::Read;
    return read;
}

LONG RegistryStore::save() {
    if (pending_.empty())
        return ERROR_SUCCESS;
    std::string problem;
    if (saveLocked(problem)) {
        reportedSaveFailure_.clear();
        return ERROR_SUCCESS;
    }
    if (problem != reportedSaveFailure_)
        std::fprintf(stderr, "nomlet2: cannot save settings to %s: %s\n", path().c_str(), problem.c_str());
    reportedSaveFailure_ = problem;
    return ERROR_ACCESS_DENIED;
}

bool RegistryStore::saveLocked(std::string& problem) {
    if (dir_.empty()) {
        problem = "no home folder";
        return false;
    }
    if (!makeConfigDir(dir_)) {
        problem = "cannot create the folder (" + errorText() + ")";
        return false;
    }
    const RegistryFileCalls& calls = registryFileCalls();
    FileHandle lock(
        open((path() + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerReadWrite));
    struct stat lockInfo;
    if (!lock.ok() || fstat(lock.fd(), &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode)) {
        problem = "cannot open the lock file " + path() + ".lock (" + (lock.ok() ? "not a file" : errorText()) + ")";
        return false;
    }
    if (!lockWithin(lock.fd(), calls.lockWait)) {
        problem = errno == EWOULDBLOCK ? "another copy keeps the settings locked; trying again at the next save"
                                       : "cannot lock the file (" + errorText() + ")";
        return false;
    }
    // Another copy may have saved since we last read: start from what the file holds now.
    FileIdentity now;
    struct stat info;
    if (stat(path().c_str(), &info) == 0)
        now = identityOf(info);
    RegistryData fresh;
    FileRead read;
    if (now == baseRead_.identity && (now.exists || baseRead_.state == FileState::Missing)) {
        fresh = base_;
        read = baseRead_;
    } else {
        read = readFile(fresh);
        report(read);
    }
    std::string target;
    if (!targetPath(target, problem))
        return false;
    if (read.state == FileState::Damaged || read.state == FileState::NotAFile) {
        if (!keepDamaged(target, read.state == FileState::NotAFile, problem))
            return false;
    }
    for (const RegistryChange& change : pending_)
        fresh.apply(change);
    if (!writeFile(fresh, target, problem))
        return false;
    base_ = std::move(fresh);
    baseRead_ = FileRead();
    baseRead_.state = FileState::Read;
    if (stat(path().c_str(), &info) == 0)
        baseRead_.identity = identityOf(info);
    view_ = base_;
    pending_.clear();
    return true;
}

bool RegistryStore::targetPath(std::string& target, std::string& problem) const {
    target = path();
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    // A linked settings file (say, from a folder of dotfiles) is written through; the link stays.
    char resolved[PATH_MAX];
    if (!realpath(target.c_str(), resolved)) {
        problem = "it is a link that leads nowhere (" + errorText() + ")";
        return false;
    }
    target = resolved;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = "it is a link to something that is not a settings file";
        return false;
    }
    return true;
}

bool RegistryStore::keepDamaged(const std::string& target, bool moveAside, std::string& problem) const {
    for (int copy = 0; copy < kMaxKeptCopies; ++copy) {
        std::string kept = target + ".bad";
        if (copy > 0)
            kept += '.' + std::to_string(copy);
        // Never over an earlier kept copy: link and renameat2 refuse an existing name.
        bool done = moveAside ? renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0
                              : link(target.c_str(), kept.c_str()) == 0;
        if (!done && errno != EEXIST && !moveAside)
            done = copyFile(target, kept);
        if (done) {
            std::fprintf(stderr, "nomlet2: the damaged settings file is kept as %s\n", kept.c_str());
            return true;
        }
        if (errno != EEXIST) {
            problem = "cannot keep the damaged file aside (" + errorText() + ")";
            return false;
        }
    }
    problem = "too many damaged files are kept beside it already";
    return false;
}

bool RegistryStore::writeFile(const RegistryData& data, const std::string& target, std::string& problem) const {
    const RegistryFileCalls& calls = registryFileCalls();
    const std::string folder = folderOf(target);
    removeLeftovers(folder, nameOf(target));
    // A new name each time, made with O_EXCL: a link planted at the name is never followed.
    std::string temporary = target + kTemporarySuffix + "." + kRandomPart;
    FileHandle file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.ok()) {
        problem = "cannot create a temporary file (" + errorText() + ")";
        return false;
    }
    bool written = fchmod(file.fd(), kOwnerReadWrite) == 0 && writeAll(file.fd(), formatRegFile(data)) &&
                   calls.fsync(file.fd()) == 0 && calls.rename(temporary.c_str(), target.c_str()) == 0;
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
    RegistryStore::instance().save();
}

void registryReload() {
    RegistryStore::instance().save();
    RegistryStore::instance().reload();
}

} // namespace platform
