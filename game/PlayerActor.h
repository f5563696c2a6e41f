#pragma once
// The figure the player steers.

#include "game/Actor.h"

class PlayerActor : public Actor {
public:
    // Passed to setDyingFrame to show the next picture of the death spin.
    static constexpr int32_t kNextDyingFrame = 100;
    static constexpr int32_t kDyingFrameCount = 8;

    PlayerActor();

    uint16_t spriteId() const override;

    // Stores value, or with kNextDyingFrame steps to the next picture (8 wraps to 1).
    void setDyingFrame(int32_t value);
    // 0 while alive; 1..8 during the death spin.
    int32_t dyingFrame() const { return dyingFrame_; }

    // An energizer is in force; set and cleared by the rules of play.
    uint8_t energized = 0;

private:
    int32_t dyingFrame_ = 0;
};
