/*
 * Precomputes, for each picture column and row, which screen pixels it covers and by how much,
 * then averages a picture pixel by the products of its column and row weights. Both axes append to
 * one shared weights_ array, which row only reads.
 */
#include "ShrinkFilter.h"

#include <algorithm>

namespace platform {

ShrinkFilter::ShrinkFilter(const Letterbox& box) {
    // Spans hold offsets into weights_ rather than pointers, so the vector can grow while the
    // second axis is built.
    buildAxis(box.width, int(box.screen.cx), columns_);
    buildAxis(box.height, int(box.screen.cy), rows_);
    // A column's weights add up to screen.cx and a row's to screen.cy, so one picture pixel's
    // product weights add up to this total.
    total_ = uint64_t(box.screen.cx) * uint64_t(box.screen.cy);
}

// Measured in units where a screen pixel is pictureLength long and a picture pixel screenLength long,
// every overlap is a whole number.
void ShrinkFilter::buildAxis(int pictureLength, int screenLength, std::vector<Span>& spans) {
    spans.clear();
    for (int i = 0; i < pictureLength; ++i) {
        const int64_t from = int64_t(i) * screenLength;
        const int64_t to = from + screenLength;
        Span span;
        span.first = int(from / pictureLength);
        span.at = int(weights_.size());
        // Example with screen 3 and picture 2: picture pixel 0 spans [0,3), giving weights 2 and 1
        // for screen pixels 0 and 1. Picture pixel 1 spans [3,6), giving weights 1 and 2 for
        // screen pixels 1 and 2.
        for (int64_t s = span.first; s * pictureLength < to && s < screenLength; ++s) {
            const int64_t overlap = std::min(to, (s + 1) * pictureLength) - std::max(from, s * pictureLength);
            weights_.push_back(uint32_t(overlap));
            ++span.count;
        }
        spans.push_back(span);
    }
}

void ShrinkFilter::row(const ScreenPixels& screen, int y, int left, int right, uint32_t* out) const {
    // A row outside the picture writes nothing. Columns are clamped to the picture, but out is
    // still indexed from left.
    if (y < 0 || y >= int(rows_.size()))
        return;
    const Span& down = rows_[size_t(y)];
    for (int x = std::max(0, left); x < std::min(right, int(columns_.size())); ++x) {
        const Span& across = columns_[size_t(x)];
        uint64_t red = 0, green = 0, blue = 0;
        for (int j = 0; j < down.count; ++j) {
            const uint32_t* source =
                screen.pixels + size_t(down.first + j) * size_t(screen.stride) + across.first;
            const uint64_t rowWeight = weights_[size_t(down.at + j)];
            for (int i = 0; i < across.count; ++i) {
                const uint64_t weight = rowWeight * weights_[size_t(across.at + i)];
                const uint32_t rgb = source[i];
                red += weight * ((rgb >> 16) & 0xFF);
                green += weight * ((rgb >> 8) & 0xFF);
                blue += weight * (rgb & 0xFF);
            }
        }
        // Adding half before dividing rounds each channel to the nearest value instead of down.
        const uint64_t half = total_ / 2;
        out[x - left] = uint32_t((red + half) / total_) << 16 | uint32_t((green + half) / total_) << 8 |
                        uint32_t((blue + half) / total_);
    }
}

} // namespace platform
