/*
 * Moves a figure along one free axis at a time. One of column or row is locked to a cell index,
 * and the other holds a float pixel position that wraps around the maze. A turn onto the other
 * axis turns the free position into the new locked index and moves the free position onto the old
 * lock's grid line. Pixel and cell lookups read whichever axis is locked. The walk frame toggles
 * between 0 and 1 once enough distance has built up.
 */
#include "game/Actor.h"

#include "game/MazeGeometry.h"

#include <cmath>

namespace {

// Distance moved before the walk frame flips.
constexpr float kAnimationDistance = 3.0f;

bool isHorizontal(Direction direction) {
    return direction == Direction::Left || direction == Direction::Right;
}
bool isVertical(Direction direction) {
    return direction == Direction::Up || direction == Direction::Down;
}

} // namespace

Actor::Actor(ActorKind kind) : kind_(kind) {}

void Actor::placeAtCell(CellPoint cell) {
    // The row is locked and the column is free, at pixel cell.x * kCellSize.
    direction_ = Direction::Left;
    lockedColumn_ = kNotLocked;
    lockedRow_ = cell.y;
    axisPos_ = static_cast<float>(cell.x * kCellSize);
}

void Actor::setDirection(Direction direction) {
    // A repeated direction changes nothing, and reversing on the same axis needs no snap either.
    if (direction == direction_)
        return;
    if (isHorizontal(direction) && lockedColumn_ != kNotLocked) {
        // From a column lock to horizontal: the cell under the current vertical pixel becomes the
        // locked row, and the old column's x becomes the free position.
        lockedRow_ = cellIndexAt(axisPos_);
        axisPos_ = static_cast<float>(lockedColumn_ * kCellSize);
        lockedColumn_ = kNotLocked;
    } else if (isVertical(direction) && lockedRow_ != kNotLocked) {
        lockedColumn_ = cellIndexAt(axisPos_);
        axisPos_ = static_cast<float>(lockedRow_ * kCellSize);
        lockedRow_ = kNotLocked;
    }
    direction_ = direction;
}

bool Actor::wouldChangeCell(float step) const {
    // Standing still counts as being at the start of the axis.
    float next = 0.0f;
    // The extent follows the direction here, while setAxisPosition picks it by which axis is
    // locked.
    float extent = isHorizontal(direction_) ? kMazeWidthPixels : kMazeHeightPixels;
    if (direction_ == Direction::Left || direction_ == Direction::Up) {
        next = axisPos_ - step;
        // Wraps once: 2 pixels left of 0.5 lands 1.5 short of the far edge.
        if (next < 0.0f)
            next += extent;
    } else if (direction_ == Direction::Right || direction_ == Direction::Down) {
        next = axisPos_ + step;
        if (next > extent)
            next -= extent;
    }
    return cellIndexAt(next) != cellIndexAt(axisPos_);
}

void Actor::setAxisPosition(float position) {
    // With no locked row, the free axis is vertical.
    float extent = lockedRow_ == kNotLocked ? kMazeHeightPixels : kMazeWidthPixels;
    if (position < 0.0f)
        position += extent;
    // Exactly the extent stays: a figure on the far edge stands on the column or row past the last.
    if (position > extent)
        position -= extent;
    axisPos_ = position;
}

int32_t Actor::pixelX() const {
    // The free axis is truncated toward zero, so 12.9 gives pixel 12.
    return lockedColumn_ != kNotLocked ? lockedColumn_ * kCellSize : truncateToInt(axisPos_);
}

int32_t Actor::pixelY() const {
    return lockedRow_ != kNotLocked ? lockedRow_ * kCellSize : truncateToInt(axisPos_);
}

CellPoint Actor::currentCell() const {
    // 2.5 cells rounds up to 3, while 2.49 stays 2.
    float cells = axisPos_ * kPixelsToCells;
    float whole = std::floor(cells);
    // Half a cell or more counts for the next cell.
    if (cells - whole >= 0.5f)
        whole += 1.0f;
    auto index = static_cast<uint8_t>(truncateToInt(whole));
    if (lockedColumn_ != kNotLocked)
        return {static_cast<uint8_t>(lockedColumn_), index};
    return {index, static_cast<uint8_t>(lockedRow_)};
}

bool Actor::advanceAnimation(float step) {
    // The check comes before the add, so with steps of 1 the frame flips on every fifth call, and
    // that call's step is not counted.
    if (animAccum_ > kAnimationDistance) {
        // Frame 0 becomes 1; any other frame becomes 0.
        animFrame_ = animFrame_ < 1 ? 1 : 0;
        animAccum_ = 0.0f;
        return true;
    }
    animAccum_ += step;
    return false;
}
