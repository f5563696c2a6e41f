#include "RegistryStore.h"

#include "ConfigDir.h"
#include "RegFileFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr off_t kMaxFileSize = 16 << 20;
constexpr mode_t kOwnerReadWrite = 0600;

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

bool writeAll(int fd, const std::string& text) {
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
    char buffer[4096];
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

bool lockExclusive(int fd) {
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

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
    reportedSaveFailure_ = false;
    view_ = RegistryData();
    pending_.clear();
}

void RegistryStore::ensureLoaded() {
    if (loaded_)
        return;
    loaded_ = true;
    dir_ = configDir();
    std::string problem;
    if (readFile(view_, problem) == FileState::Damaged) {
        view_ = RegistryData();
        std::fprintf(
            stderr,
            "nomlet2: settings file %s %s; starting with empty settings (the file will be kept as %s.bad)\n",
            path().c_str(), problem.c_str(), path().c_str());
    }
}

RegistryStore::FileState RegistryStore::readFile(RegistryData& data, std::string& problem) const {
    if (dir_.empty())
        return FileState::Missing;
    FileHandle file(open(path().c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.ok() && (errno == ENOENT || errno == ENOTDIR))
        return FileState::Missing;
    if (!file.ok()) {
        problem = "cannot be read (" + errorText() + ")";
        return FileState::Damaged;
    }
    struct stat info;
    if (fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
        problem = "is not a settings file";
        return FileState::Damaged;
    }
    std::string text;
    if (!readAll(file.fd(), text)) {
        problem = "cannot be read (" + errorText() + ")";
        return FileState::Damaged;
    }
    if (size_t line = parseRegFile(text, data)) {
        problem = "is damaged at line " + std::to_string(line);
        return FileState::Damaged;
    }
    return FileState::Read;
}

LONG RegistryStore::save() {
    if (pending_.empty())
        return ERROR_SUCCESS;
    std::string problem;
    if (saveLocked(problem))
        return ERROR_SUCCESS;
    if (!reportedSaveFailure_)
        std::fprintf(stderr, "nomlet2: cannot save settings to %s: %s\n", path().c_str(), problem.c_str());
    reportedSaveFailure_ = true;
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
    FileHandle lock(open((path() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerReadWrite));
    if (!lock.ok() || !lockExclusive(lock.fd())) {
        problem = "cannot lock the file (" + errorText() + ")";
        return false;
    }
    // Another copy may have saved since we last read: start from what the file holds now.
    RegistryData fresh;
    std::string damage;
    if (readFile(fresh, damage) == FileState::Damaged) {
        fresh = RegistryData();
        if (rename(path().c_str(), (path() + ".bad").c_str()) != 0) {
            problem = "cannot keep the damaged file aside (" + errorText() + ")";
            return false;
        }
    }
    for (const RegistryChange& change : pending_)
        fresh.apply(change);
    if (!writeFile(fresh, problem))
        return false;
    view_ = std::move(fresh);
    pending_.clear();
    return true;
}

bool RegistryStore::writeFile(const RegistryData& data, std::string& problem) const {
    // The temporary name is only touched under the lock, so a leftover from a crash is simply overwritten.
    std::string temporary = path() + ".tmp";
    FileHandle file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerReadWrite));
    bool written = file.ok() && writeAll(file.fd(), formatRegFile(data)) && fsync(file.fd()) == 0 &&
                   rename(temporary.c_str(), path().c_str()) == 0;
    if (!written) {
        problem = errorText();
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    FileHandle folder(open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.ok())
        fsync(folder.fd());
    return true;
}

void registryReload() {
    RegistryStore::instance().reload();
}

} // namespace platform
