#pragma once
// One of the four ghosts. Its mode and tactic drive the decisions of the rules of play; the
// actor itself only keeps them and pictures them.

#include "game/Actor.h"
#include "game/GhostMode.h"
#include "game/GhostTactic.h"
#include "game/WalkSprites.h"

class GhostActor : public Actor {
public:
    static constexpr uint8_t kFrightenedSpeed = 20;
    // The eyes hurry home; the rules of play set this when the player catches a frightened ghost.
    static constexpr uint8_t kEatenSpeed = 55;

    GhostActor();

    // The placement cell also becomes the target.
    void placeAtCell(CellPoint cell) override;
    uint16_t spriteId() const override;

    // The picture of walk frame 0 or 1; false and no change for any other frame.
    bool setFrameSprite(uint16_t id, int32_t frame) { return sprites_.set(id, frame); }

    void makeFrightened();
    void makeNormal();

    GhostMode mode = GhostMode::Normal;
    CellPoint target;
    GhostTactic tactic = GhostTactic::Roam;
    // While set, a frightened ghost shows the white picture in walk frame 1.
    uint8_t blink = 0;

private:
    WalkSprites sprites_{{400, 401}};
};
