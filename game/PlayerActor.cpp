#include "game/PlayerActor.h"

namespace {

constexpr uint16_t kDyingPictureBase = 114;
// Shown for a dying frame outside the spin's range, which the rules never set.
constexpr uint16_t kFallbackPicture = 104;

// Walk pictures by direction, frame 0 then frame 1.
constexpr uint16_t kWalkPictures[4][2] = {
    {104, 103}, // Left
    {106, 105}, // Right
    {110, 109}, // Up
    {108, 107}, // Down
};

} // namespace

PlayerActor::PlayerActor() : Actor(ActorKind::Player) {}

uint16_t PlayerActor::spriteId() const {
    if (dyingFrame_ >= 1 && dyingFrame_ <= kDyingFrameCount)
        return static_cast<uint16_t>(kDyingPictureBase + dyingFrame_);
    if (dyingFrame_ != 0)
        return kFallbackPicture;
    auto way = static_cast<int32_t>(direction());
    int32_t frame = animFrame();
    // Standing still (or any unknown direction or frame) has no picture.
    if (way < 0 || way > static_cast<int32_t>(Direction::Down) || frame < 0 || frame > 1)
        return 0;
    return kWalkPictures[way][frame];
}

void PlayerActor::setDyingFrame(int32_t value) {
    if (value != kNextDyingFrame) {
        dyingFrame_ = value;
        return;
    }
    dyingFrame_ = dyingFrame_ == kDyingFrameCount ? 1 : dyingFrame_ + 1;
}
