/*
 * Tries up to kAttempts random names, each the stem plus kUniqueLetters letters taken from
 * getrandom bytes. O_EXCL makes a taken name, a link included, fail with EEXIST, and only that
 * error leads to the next name.
 */
#include "system/UniqueFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>

namespace platform {
namespace {
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Names tried while other writers happen to hold each one.
constexpr int kAttempts = 100;
} // namespace

int createUniqueFile(int folder, const std::string& stem, mode_t mode, std::string* name) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        unsigned char random[kUniqueLetters];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        *name = stem;
        for (unsigned char value : random)
            *name += kLetters[value % (sizeof kLetters - 1)];
        const int fd =
            openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Success and any error other than EEXIST end the loop at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // After every name was taken, errno is still EEXIST from the last openat.
    return -1;
}

} // namespace platform
