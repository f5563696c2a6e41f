#include "process/RuntimeDirectory.h"

#include "ConfigDir.h"
#include "process/SettingsFolderLock.h"
#include "system/FileDescriptor.h"
#include "system/FolderWalk.h"
#include "system/Messages.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr mode_t kPrivateDirectoryMode = 0700;
constexpr char kDefaultTemporaryFolder[] = "/tmp";
constexpr size_t kMaxEncodedName = 160;
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// A runtime folder opened and checked. Never closed: a reached path given out names its descriptor,
// which must not come to name another file.
struct OpenFolder {
    FileDescriptor fd;
    RuntimeFolder folder;
    dev_t device = 0;
    ino_t inode = 0;
};

struct Folders {
    std::mutex mutex;
    std::vector<std::unique_ptr<OpenFolder>> opened;
    std::string temporary = kDefaultTemporaryFolder;
    // The private folder, made with mkdtemp, and the first choice given up on for it.
    OpenFolder* own = nullptr;
    std::string refused;
};

Folders& folders() {
    static auto* all = new Folders; // never destroyed: the exit hook below still reads it
    return *all;
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

// A path that names whatever fd is open on, through /proc.
std::string throughDescriptor(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// The same folder answered as before where it is still the one opened then, so its reached path stays
// what it was; else the new one, kept. Nothing where the folder cannot be looked at (errno says why).
// Under the lock.
OpenFolder* kept(Folders& all, FileDescriptor fd, const std::string& path) {
    struct stat info {};
    if (fstat(fd.get(), &info) != 0)
        return nullptr;
    for (const auto& earlier : all.opened)
        if (earlier->folder.path == path && earlier->device == info.st_dev && earlier->inode == info.st_ino)
            return earlier.get();
    auto open = std::make_unique<OpenFolder>();
    open->device = info.st_dev;
    open->inode = info.st_ino;
    open->folder.fd = fd.get();
    open->folder.path = path;
    // A path through the descriptor names the folder checked, whatever stands at its path later.
    const std::string reached = throughDescriptor(fd.get());
    struct stat there {};
    const bool answers =
        stat(reached.c_str(), &there) == 0 && there.st_dev == info.st_dev && there.st_ino == info.st_ino;
    open->folder.reached = answers ? reached : path;
    open->fd = std::move(fd);
    all.opened.push_back(std::move(open));
    return all.opened.back().get();
}

// Why the folder name in the open folder parent cannot be used, looked at after its open failed
// (error).
std::string whyNotOpened(int parent, const std::string& name, int error) {
    struct stat info {};
    if (fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // Another user could have planted it in a shared /tmp.
        if (S_ISLNK(info.st_mode))
            return "is a symbolic link";
        if (!S_ISDIR(info.st_mode))
            return "is not a folder";
        if (info.st_uid != geteuid())
            return "belongs to another user";
    }
    return std::string("cannot be opened (") + std::strerror(error) + ")";
}

// Empty when fd is a private folder of ours, else why not.
std::string whyNotPrivate(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (info.st_uid != geteuid())
        return "belongs to another user";
    if ((info.st_mode & 077) != 0) {
        char why[64];
        std::snprintf(why, sizeof why, "may be entered by others (mode %04o)", info.st_mode & 07777);
        return why;
    }
    return {};
}

// The folder name made (owner-only) in parent, reached as the settings folder is, opened and checked;
// nothing open, with why saying why not. With parentOwn, parent must be the user's own, and only they
// may write into it (as the runtime folder's rules have it): nothing is ever made in another user's.
// Under the lock.
const RuntimeFolder* openShared(Folders& all, const std::string& parent, const std::string& name,
                                bool parentOwn, std::string* why) {
    const std::string path = joined(parent, name);
    FolderWalk walk = walkToFolder(AT_FDCWD, "", parent, false, true);
    if (walk.end == FolderWalk::End::RefusedLink) {
        *why = "the folder " + path + " lies past " + walk.at +
               ", a link another user made, which is not followed";
        return nullptr;
    }
    if (walk.end != FolderWalk::End::Opened) {
        *why = "the folder " + path + " cannot be reached (" + std::strerror(walk.error) + ")";
        return nullptr;
    }
    const int above = walk.folder.get();
    struct stat parentInfo {};
    if (parentOwn && (fstat(above, &parentInfo) != 0 || parentInfo.st_uid != geteuid() ||
                      othersMayWriteInto(parentInfo))) {
        *why = "the folder " + parent + " is not the user's own";
        return nullptr;
    }
    if (mkdirat(above, name.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST) {
        *why = "the folder " + path + " cannot be made (" + std::strerror(errno) + ")";
        return nullptr;
    }
    FileDescriptor folder(openat(above, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::string problem = folder.ok() ? whyNotPrivate(folder.get()) : whyNotOpened(above, name, errno);
    if (!problem.empty()) {
        *why = "the folder " + path + " " + problem;
        return nullptr;
    }
    OpenFolder* open = kept(all, std::move(folder), path);
    if (!open) {
        *why = "the folder " + path + " cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    return &open->folder;
}

// $XDG_RUNTIME_DIR with single slashes, or empty where it is not set to an absolute path.
std::string userRuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    return xdg && xdg[0] == '/' ? singleSlashed(xdg) : "";
}

std::string temporaryName() {
    return "nomlet2-" + std::to_string(geteuid());
}

// Our own folder holds only what this process made: it goes at exit.
void removeOwnDirectory() {
    Folders& all = folders();
    std::lock_guard lock(all.mutex);
    if (!all.own)
        return;
    const int fd = all.own->fd.get();
    if (DIR* dir = fdopendir(dup(fd))) {
        while (dirent* entry = readdir(dir))
            unlinkat(fd, entry->d_name, 0);
        closedir(dir);
    }
    rmdir(all.own->folder.path.c_str());
}

// 16 hex digits of the text's 64-bit FNV-1a hash: stable between runs and builds.
template <typename Text> std::string digestOf(const Text& text) {
    uint64_t hash = kFnvOffset;
    for (auto unit : text)
        hash = (hash ^ static_cast<std::make_unsigned_t<decltype(unit)>>(unit)) * kFnvPrime;
    char digest[24];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    return digest;
}

// The path the open folder fd has now, as the system tells it; empty where /proc does not answer.
std::string pathOf(int fd) {
    char path[PATH_MAX];
    const std::string link = throughDescriptor(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path || path[0] != '/')
        return {};
    return std::string(path, static_cast<size_t>(length));
}

bool isSafeChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

} // namespace

RuntimeFolder runtimeFolder() {
    Folders& all = folders();
    std::unique_lock lock(all.mutex);
    const std::string user = userRuntimeFolder();
    if (all.own && all.refused == user)
        return all.own->folder;
    std::string why;
    if (!user.empty())
        if (const RuntimeFolder* shared = openShared(all, user, "nomlet2", true, &why))
            return *shared;
    // Every copy of this user that finds no runtime folder of its own meets the others here.
    std::string whyNotTemporary;
    if (const RuntimeFolder* shared =
            openShared(all, all.temporary, temporaryName(), false, &whyNotTemporary))
        return *shared;
    lock.unlock();
    return useOwnRuntimeFolder(why.empty() ? whyNotTemporary : why + ", and " + whyNotTemporary);
}

RuntimeFolder useOwnRuntimeFolder(const std::string& why) {
    Folders& all = folders();
    std::lock_guard lock(all.mutex);
    const std::string user = userRuntimeFolder();
    if (all.own && all.refused == user)
        return all.own->folder;
    if (!all.own) {
        std::string pattern = joined(kDefaultTemporaryFolder, temporaryName()) + "-XXXXXX";
        const bool madeIt = mkdtemp(pattern.data()) != nullptr;
        FileDescriptor made;
        if (madeIt)
            made.reset(open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        OpenFolder* own = made.ok() ? kept(all, std::move(made), pattern) : nullptr;
        if (!own) {
            const int error = errno;
            if (madeIt)
                rmdir(pattern.c_str());
            tell("{}; cannot make a private folder either ({})", {why, std::strerror(error)});
            return {};
        }
        all.own = own;
        std::atexit(removeOwnDirectory);
    }
    all.refused = user;
    const std::string folder = configDir();
    const SettingsFolderLock& settings = settingsFolderLock();
    // A copy that gives way to the one on its settings folder says only that.
    if (settings.heldElsewhere(folder))
        return all.own->folder;
    tell("{}; using the private folder {}, where no other copy is found: {}",
         {why, all.own->folder.path,
          settings.keepsNoCopyOut(folder)
              ? "another copy started on the settings folder is not kept out"
              : "another copy on the settings folder is still kept out, but its window cannot be brought "
                "to the front"});
    return all.own->folder;
}

std::string shownRuntimePath(const std::string& path) {
    Folders& all = folders();
    std::lock_guard lock(all.mutex);
    for (const auto& open : all.opened) {
        const std::string& reached = open->folder.reached;
        if (path.compare(0, reached.size(), reached) == 0 &&
            (path.size() == reached.size() || path[reached.size()] == '/'))
            return open->folder.path + path.substr(reached.size());
    }
    return path;
}

void setSharedTemporaryFolder(const std::string& folder) {
    Folders& all = folders();
    std::lock_guard lock(all.mutex);
    all.temporary = folder.empty() ? kDefaultTemporaryFolder : folder;
}

bool isOurSocket(const std::string& path, std::string* why) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode))
        *why = path + " is a symbolic link";
    else if (!S_ISSOCK(info.st_mode))
        *why = path + " is not a socket";
    else if (info.st_uid != geteuid())
        *why = path + " belongs to another user";
    else
        return true;
    return false;
}

std::string lockFileName(const char16_t* name) {
    std::string encoded;
    for (const char16_t* p = name; p && *p; ++p) {
        if (isSafeChar(*p)) {
            encoded += static_cast<char>(*p);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "_%04X", static_cast<unsigned>(*p));
            encoded += escape;
        }
    }
    if (encoded.size() > kMaxEncodedName)
        encoded = encoded.substr(0, kMaxEncodedName) + "~" + digestOf(std::u16string_view(name));
    return "mutex-" + encoded + ".lock";
}

std::string settingsFolderKey(const std::string& folder) {
    // No settings folder at all is one folder too: every copy without one meets every other.
    if (folder.empty())
        return digestOf(folder);
    // One folder reached by different spellings (relative, past "..", through a link) is still one
    // folder: the key is the path as far as the walk resolved it, and the rest tidied, so a folder that
    // cannot be entered keeps its copies together however its path is spelt.
    const FolderWalk walk = walkToFolder(AT_FDCWD, "", folder, false, true);
    const FileDescriptor& reached = walk.end == FolderWalk::End::Opened ? walk.folder : walk.reached;
    std::string resolved = reached.ok() ? pathOf(reached.get()) : "";
    if (resolved.empty()) {
        // Without /proc: the absolute path, resolved as far as it can be.
        std::error_code failed;
        const std::filesystem::path full = std::filesystem::absolute(folder, failed);
        if (failed)
            return digestOf(singleSlashed(folder));
        const std::filesystem::path real = std::filesystem::weakly_canonical(full, failed);
        return digestOf(singleSlashed(failed ? full.string() : real.string()));
    }
    std::vector<std::string> rest;
    for (const std::filesystem::path& part : std::filesystem::path(walk.unwalked)) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        if (name != "..")
            rest.push_back(name);
        else if (!rest.empty())
            rest.pop_back();
        else
            resolved = std::filesystem::path(resolved).parent_path().string();
    }
    for (const std::string& name : rest)
        resolved += "/" + name;
    return digestOf(singleSlashed(resolved));
}

} // namespace platform
