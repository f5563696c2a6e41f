#pragma once
// The two walk pictures of a ghost or a bonus item, which the rules of play choose per figure.

#include <cstdint>

struct WalkSprites {
    static constexpr int32_t kFrameCount = 2;

    uint16_t ids[kFrameCount];

    // False and no change for a frame outside 0..1.
    bool set(uint16_t id, int32_t frame) {
        if (frame < 0 || frame >= kFrameCount)
            return false;
        ids[frame] = id;
        return true;
    }

    // Frame 0's picture stands in for any frame outside 0..1.
    uint16_t forFrame(int32_t frame) const { return frame == 1 ? ids[1] : ids[0]; }
};
