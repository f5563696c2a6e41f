#include "process/RuntimeDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kPrivateDirectoryMode = 0700;
constexpr size_t kMaxEncodedName = 160;
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

bool makePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    // Another user could have planted it in a shared /tmp.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool isSafeChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

} // namespace

std::string runtimeDirectory() {
    std::string base;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/')
        base = std::string(xdg) + "/nomlet2";
    else
        base = "/tmp/nomlet2-" + std::to_string(geteuid());
    return makePrivateDirectory(base) ? base : std::string();
}

std::string lockFileName(const char16_t* name) {
    std::string encoded;
    uint64_t hash = kFnvOffset;
    for (const char16_t* p = name; p && *p; ++p) {
        hash = (hash ^ *p) * kFnvPrime;
        if (isSafeChar(*p)) {
            encoded += static_cast<char>(*p);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "_%04X", static_cast<unsigned>(*p));
            encoded += escape;
        }
    }
    if (encoded.size() > kMaxEncodedName) {
        char digest[24];
        std::snprintf(digest, sizeof digest, "~%016llx", static_cast<unsigned long long>(hash));
        encoded = encoded.substr(0, kMaxEncodedName) + digest;
    }
    return "mutex-" + encoded + ".lock";
}

} // namespace platform
