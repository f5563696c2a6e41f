#pragma once
// A bonus item: it stands half a cell right of the bonus cell until eaten or gone.

#include "game/Actor.h"
#include "game/WalkSprites.h"

class BonusActor : public Actor {
public:
    // Set by the rules of play when the item appears (it never moves).
    static constexpr uint8_t kSpeed = 15;

    BonusActor();

    // Remembers the placement cell as the start cell.
    void placeAtCell(CellPoint cell) override;
    uint16_t spriteId() const override { return sprites_.forFrame(animFrame()); }

    // The picture of walk frame 0 or 1; false and no change for any other frame.
    bool setFrameSprite(uint16_t id, int32_t frame) { return sprites_.set(id, frame); }

    CellPoint startCell;

private:
    WalkSprites sprites_{{450, 451}};
};
