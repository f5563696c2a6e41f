#pragma once
// A figure that moves through the maze: along one row or one column at a time, with a pixel
// position on the free axis that wraps around the maze (that is how the tunnels work).

#include "game/ActorKind.h"
#include "game/CellPoint.h"
#include "game/Direction.h"

#include <cstdint>

class Actor {
public:
    static constexpr int32_t kNotLocked = -1;
    static constexpr uint8_t kDefaultSpeed = 30;

    explicit Actor(ActorKind kind);
    virtual ~Actor() = default;

    // Puts the actor on the cell with its row locked, facing Left.
    virtual void placeAtCell(CellPoint cell);
    // The bitmap id that pictures the actor now; 0 for none.
    virtual uint16_t spriteId() const = 0;

    // A turn onto the other axis snaps the actor onto the grid line of the cell it is in.
    void setDirection(Direction direction);
    // Whether moving by step in the current direction (with wrap) enters another cell.
    bool wouldChangeCell(float step) const;
    // Stores the free-axis position, wrapped once into the maze.
    void setAxisPosition(float position);

    int32_t pixelX() const;
    int32_t pixelY() const;
    // The nearest cell; column 20 or row 19 at the right or bottom edge.
    CellPoint currentCell() const;
    // Counts the step toward the next walk-frame change; true when the frame changed.
    bool advanceAnimation(float step);

    ActorKind kind() const { return kind_; }
    Direction direction() const { return direction_; }
    float axisPos() const { return axisPos_; }
    int32_t lockedColumn() const { return lockedColumn_; }
    int32_t lockedRow() const { return lockedRow_; }
    int32_t animFrame() const { return animFrame_; }

    // Pixels per speed-divisor milliseconds; the rules of play set it by mode.
    uint8_t speed = kDefaultSpeed;

private:
    int32_t animFrame_ = 0;
    ActorKind kind_;
    // Exactly one of the two is kNotLocked once placed: that is the free axis.
    int32_t lockedColumn_ = 0;
    int32_t lockedRow_ = 0;
    float axisPos_ = 0.0f;
    Direction direction_ = Direction::None;
    float animAccum_ = 0.0f;
};
