#pragma once
// Pixel geometry shared by the maze, its figures and the drawing: 20 × 19 cells of 12 × 12 pixels.

#include <cstdint>
#include <limits>

constexpr int kCellSize = 12;
constexpr int kMazeWidthPixels = 240;
constexpr int kMazeHeightPixels = 228;

// Pixels become cells by this multiplication, never by a division: the float nearest to 1/12.
constexpr float kPixelsToCells = 0.083333336f;

// Truncates toward zero; a value beyond the int range (never met in play) saturates rather than
// being undefined.
inline int32_t truncateToInt(float value) {
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    if (value != value)
        return 0;
    if (value <= -kLimit)
        return std::numeric_limits<int32_t>::min();
    if (value >= kLimit)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The cell index holding a pixel position on one axis.
inline int32_t cellIndexAt(float position) {
    return truncateToInt(position * kPixelsToCells);
}
