#include "PngWriter.h"

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "ScreenSurface.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {
constexpr mode_t kFileMode = 0666;
} // namespace

bool writePng(const Surface& surface, const std::string& path) {
    constexpr int kChannels = 3;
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
    // Written beside the target and renamed only when whole: a failed write leaves a file already at
    // the path as it was (the PNG library would delete it).
    std::string temporary = path + ".tmp.XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // As a file made with open() would be, not mkstemp's owner-only mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, kFileMode & ~mask);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written)
        unlink(temporary.c_str());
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

bool writeScreenPng(const std::string& path) {
    return writePng(screenSurface(), path);
}

} // namespace platform
