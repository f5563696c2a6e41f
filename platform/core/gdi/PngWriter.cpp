#include "PngWriter.h"

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "ScreenSurface.h"
#include "system/UniqueFile.h"

#include <png.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr int kChannels = 3;
constexpr mode_t kFileMode = 0666;
constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kPermissionBits = 07777;
// Short, so that it fits beside any name the folder can hold.
constexpr char kTemporaryStart[] = ".png-";
// Renames tried while other writers keep making and removing the file at the path.
constexpr int kPlaceAttempts = 100;

// Where the picture goes: the path, or the file a link at the path leads to.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0; // the permissions of the file there now
};

std::string errorText(int error) {
    return std::strerror(error);
}

// Why what is at the path is no place for a picture; empty for a regular file.
std::string notAFile(mode_t mode) {
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}

bool findTarget(const std::string& path, Target* target, std::string& problem) {
    target->path = path;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        problem = errorText(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        // The link stays and the file it names gets the picture.
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved)) {
            problem = "it is a link that leads nowhere (" + errorText(errno) + ")";
            return false;
        }
        target->path = resolved;
        if (lstat(resolved, &info) != 0) {
            problem = errorText(errno);
            return false;
        }
    }
    problem = notAFile(info.st_mode);
    target->exists = true;
    target->mode = info.st_mode & kPermissionBits;
    return problem.empty();
}

// A new file beside path of a name no other writer holds, made as open() makes one: the kernel takes
// the umask (or the folder's default ACL) off mode. The descriptor, or -1 with errno set.
int createTemporaryBeside(const std::string& path, mode_t mode, std::string* temporary) {
    const size_t slash = path.rfind('/');
    const std::string start = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + kTemporaryStart;
    return createUniqueFile(AT_FDCWD, start, mode, temporary);
}

bool encode(const Surface& surface, FILE* file, std::string& problem) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(surface.width()) * surface.height() * kChannels);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t p = surface.pixel(x, y);
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.width());
    image.height = png_uint_32(surface.height());
    image.format = PNG_FORMAT_RGB;
    errno = 0;
    bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    written = std::fflush(file) == 0 && written;
    if (!written)
        problem = errno != 0 ? errorText(errno) : image.message;
    png_image_free(&image);
    return written;
}

// Puts the temporary file at the path, replacing a regular file there, the last writer's picture
// winning over another writer's. The rename checks what it replaces, so that a folder, FIFO, device or
// socket put there since the path was looked at stays. The temporary file is gone afterwards, whatever
// happened.
bool putInPlace(const std::string& temporary, const Target& target, std::string& problem) {
    const char* from = temporary.c_str();
    const char* to = target.path.c_str();
    unsigned how = target.exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, how) == 0) {
            if (how == RENAME_NOREPLACE)
                return true;
            // The temporary name now holds what was at the path: a file is let go, anything else put back.
            struct stat old {};
            if (lstat(from, &old) == 0 && S_ISREG(old.st_mode)) {
                unlink(from);
                return true;
            }
            problem = notAFile(old.st_mode) + ", put there meanwhile";
            if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0)
                unlink(from);
            else
                problem += "; it is now at " + temporary;
            return false;
        }
        // Another writer made or removed the file since the last look: the other rename fits now.
        if (how == RENAME_NOREPLACE && errno == EEXIST)
            how = RENAME_EXCHANGE;
        else if (how == RENAME_EXCHANGE && errno == ENOENT)
            how = RENAME_NOREPLACE;
        else
            break;
    }
    if (errno == EINVAL) {
        // A file system without those renames: one more look just before a plain one.
        Target now;
        if (findTarget(target.path, &now, problem)) {
            if (std::rename(from, to) == 0)
                return true;
            problem = errorText(errno);
        }
    } else {
        const bool raced = errno == EEXIST || errno == ENOENT;
        problem = raced ? "other writers kept changing the path" : errorText(errno);
    }
    unlink(from);
    return false;
}

bool writePicture(const Surface& surface, const std::string& path, std::string& problem) {
    Target target;
    if (!findTarget(path, &target, problem))
        return false;
    // Written beside the target and put in place only when whole: a failed write leaves a file already
    // at the path as it was (the PNG library would delete it).
    // A new picture gets what open() gives a new file; a replaced one keeps its permissions.
    std::string temporary;
    const int fd = createTemporaryBeside(target.path, target.exists ? kOwnerOnlyMode : kFileMode, &temporary);
    if (fd < 0) {
        problem = "cannot make a file beside it (" + errorText(errno) + ")";
        return false;
    }
    if (target.exists)
        fchmod(fd, target.mode);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        problem = errorText(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool written = encode(surface, file, problem);
    if (std::fclose(file) != 0 && written) {
        problem = errorText(errno);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    return putInPlace(temporary, target, problem);
}

} // namespace

bool writePng(const Surface& surface, const std::string& path, std::string* problem) {
    std::string why;
    const bool written = writePicture(surface, path, why);
    if (!written && problem)
        *problem = why;
    return written;
}

bool writeBitmapPng(HBITMAP bitmap, const std::string& path) {
    BitmapObject* object = findBitmap(bitmap);
    return object && writePng(*object->surface, path);
}

bool writeDcPng(HDC dc, const std::string& path) {
    DeviceContext* context = findDc(dc);
    return context && context->target() && writePng(*context->target(), path);
}

bool writeScreenPng(const std::string& path, std::string* problem) {
    return writePng(screenSurface(), path, problem);
}

} // namespace platform
