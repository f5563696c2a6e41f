#pragma once
// Reads a PNG file into 0x00RRGGBB pixels, row by row, for comparing pictures with stored ones.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // empty when the file could not be read

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline PngPixels readPng(const std::string& path) {
    PngPixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.reserve(size_t(out.width) * size_t(out.height));
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return out;
}

} // namespace testsupport
