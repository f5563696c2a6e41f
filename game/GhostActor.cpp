/*
 * Chooses a ghost's picture from its mode and walk frame, and switches its mode; each switch also
 * clears blink and sets that mode's speed.
 */
#include "game/GhostActor.h"

namespace {

constexpr uint16_t kFrightenedPicture = 410;
constexpr uint16_t kFrightenedAltPicture = 411;
constexpr uint16_t kBlinkPicture = 412;
constexpr uint16_t kEyesPicture = 420;
constexpr uint16_t kEyesAltPicture = 421;

} // namespace

GhostActor::GhostActor() : Actor(ActorKind::Ghost) {}

void GhostActor::placeAtCell(CellPoint cell) {
    target = cell;
    Actor::placeAtCell(cell);
}

uint16_t GhostActor::spriteId() const {
    int32_t frame = animFrame();
    // A negative frame falls back to the walk pictures whatever the mode, and they show frame 0's
    // picture for it.
    if (mode == GhostMode::Normal || frame < 0)
        return sprites_.forFrame(frame);
    bool odd = frame % 2 != 0;
    if (mode == GhostMode::Eaten)
        return odd ? kEyesAltPicture : kEyesPicture;
    if (!odd)
        return kFrightenedPicture;
    // Only odd frames blink; even frames keep the frightened picture.
    return blink ? kBlinkPicture : kFrightenedAltPicture;
}

void GhostActor::makeFrightened() {
    mode = GhostMode::Frightened;
    blink = 0;
    speed = kFrightenedSpeed;
}

void GhostActor::makeNormal() {
    mode = GhostMode::Normal;
    blink = 0;
    speed = kDefaultSpeed;
}
