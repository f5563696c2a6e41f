#include "process/RuntimeDirectory.h"

#include "system/FileDescriptor.h"
#include "system/Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kPrivateDirectoryMode = 0700;
constexpr size_t kMaxEncodedName = 160;
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Makes path owner-only; a run as root given the player's XDG_RUNTIME_DIR (sudo -E) gives what it made
// there to the player, whose every later run would else find it another user's. 0, or why not (errno).
int makeDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    FileDescriptor above(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!above.ok())
        return errno;
    if (mkdirat(above.get(), name.c_str(), kPrivateDirectoryMode) != 0)
        return errno;
    return 0;
}

// Empty when path is (now) a private directory of ours, else why not.
std::string makePrivateDirectory(const std::string& path) {
    if (const int error = makeDirectory(path); error != 0 && error != EEXIST)
        return std::string("cannot be made (") + std::strerror(error) + ")";
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    // Another user could have planted it in a shared /tmp.
    if (S_ISLNK(info.st_mode))
        return "is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return "is not a folder";
    if (info.st_uid != geteuid())
        return "belongs to another user";
    if ((info.st_mode & 077) != 0) {
        char why[64];
        std::snprintf(why, sizeof why, "may be entered by others (mode %04o)", info.st_mode & 07777);
        return why;
    }
    return {};
}

std::string sharedDirectory() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/nomlet2";
    return "/tmp/nomlet2-" + std::to_string(geteuid());
}

struct OwnDirectory {
    std::string refused; // the shared directory given up on
    std::string path;    // ours, made with mkdtemp
};

OwnDirectory& ownDirectory() {
    static OwnDirectory own;
    return own;
}

// Our own directory holds only what this process made: it goes at exit.
void removeOwnDirectory() {
    const std::string& path = ownDirectory().path;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir))
            unlinkat(dirfd(dir), entry->d_name, 0);
        closedir(dir);
    }
    rmdir(path.c_str());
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

bool isSafeChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

} // namespace

std::string runtimeDirectory() {
    std::string shared = sharedDirectory();
    OwnDirectory& own = ownDirectory();
    if (!own.path.empty() && own.refused == shared)
        return own.path;
    std::string why = makePrivateDirectory(shared);
    if (why.empty())
        return shared;
    return useOwnRuntimeDirectory("the folder " + shared + " " + why);
}

std::string useOwnRuntimeDirectory(const std::string& why) {
    OwnDirectory& own = ownDirectory();
    std::string shared = sharedDirectory();
    if (!own.path.empty() && own.refused == shared)
        return own.path;
    if (own.path.empty()) {
        std::string pattern = "/tmp/nomlet2-" + std::to_string(geteuid()) + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            tell("{}; cannot make a private folder either ({})", {why, std::strerror(errno)});
            return {};
        }
        own.path = pattern;
        std::atexit(removeOwnDirectory);
    }
    own.refused = shared;
    tell("{}; using the private folder {}, where no other copy is found", {why, own.path});
    return own.path;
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
    // One folder reached by different spellings (relative, through a link) is still one folder.
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(folder, failed);
    if (!failed)
        full = std::filesystem::weakly_canonical(full, failed);
    std::string path = failed ? folder : full.string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return digestOf(path);
}

} // namespace platform
