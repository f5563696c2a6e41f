#pragma once
// Draws the screen into a picture smaller than it by area averaging: each window pixel is the mean of
// the screen pixels under it, weighted by how much of each it covers, so a one-pixel line fades
// rather than vanishing and text stays legible.

#include "Driver.h"
#include "Letterbox.h"

#include <cstdint>
#include <vector>

namespace platform {

class ShrinkFilter {
public:
    ShrinkFilter() = default;
    explicit ShrinkFilter(const Letterbox& box);

    // The 0xRRGGBB colours of picture row y, columns left to right (picture coordinates), into out.
    void row(const ScreenPixels& screen, int y, int left, int right, uint32_t* out) const;

private:
    // The screen pixels one picture column (or row) covers: weights[at .. at + count) for the screen
    // pixels from first on, adding up to the screen's length.
    struct Span {
        int first = 0;
        int count = 0;
        int at = 0;
    };
    void buildAxis(int pictureLength, int screenLength, std::vector<Span>& spans);

    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<uint32_t> weights_;
    uint64_t total_ = 1;
};

} // namespace platform
