#include "PngWriter.h"

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "ScreenSurface.h"

#include <png.h>

#include <vector>

namespace platform {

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
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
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
