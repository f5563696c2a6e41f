#pragma once
// The maze of one level: 20 × 19 cells read from a level picture (one pixel per cell), with the
// questions the rules, the ghosts and the drawing ask of it.

#include "game/CellKind.h"
#include "game/CellPoint.h"
#include "game/Direction.h"
#include "platform/platform.h"

class MazeGrid {
public:
    static constexpr uint8_t kWidth = 20;
    static constexpr uint8_t kHeight = 19;
    static constexpr int kCellCount = kWidth * kHeight;
    // The open floor's tile; also drawn under figures whose picture is smaller than their box.
    static constexpr uint16_t kFloorTile = 140;

    MazeGrid();

    // Reads the picture selected into dc (null: an all-floor grid, result 0), then shapes the walls.
    BOOL loadFromBitmap(HDC dc);

    CellKind kindAt(int x, int y) const;
    CellKind kindAt(CellPoint cell) const { return kindAt(cell.x, cell.y); }
    // Eats a dot or an energizer; 0 and no change for any other cell.
    BOOL take(int x, int y);
    BOOL take(CellPoint cell) { return take(cell.x, cell.y); }
    BOOL canMove(CellPoint cell, Direction direction) const;

    // The neighbour of from on a shortest path toward to; from itself (found 0) when there is none.
    CellPoint nextStep(CellPoint from, CellPoint to, BOOL* found = nullptr) const;
    Direction firstStepDirection(CellPoint cell, CellPoint target) const;
    BOOL isReachable(CellPoint a, CellPoint b) const;
    CellPoint randomOpenCell() const;
    CellPoint randomReachableCell(CellPoint from) const;

    void computeWallShapes();
    uint16_t cellTileBitmapId(int x, int y) const;
    void setTileSetBase(uint16_t id);
    uint16_t tileSetBase() const { return tileSetBase_; }

    uint16_t dotsLeft = 0;
    CellPoint playerStart{10, 10};
    CellPoint ghostHome{1, 1};
    CellPoint bonusCell{1, 1};

private:
    // The real mazes never come near this many draws; a maze without a fitting cell falls back to a scan.
    static constexpr int kMaxRandomDraws = 10000;

    uint8_t& cell(int x, int y) { return cells_[x * kHeight + y]; }
    uint8_t cell(int x, int y) const { return cells_[x * kHeight + y]; }
    static int wrap(int value, int size);
    bool isWallLike(int x, int y) const;
    bool isAcceptableOpenCell(int x, int y) const;

    uint8_t cells_[kCellCount];
    uint16_t tileSetBase_ = 150;
    uint8_t width_ = kWidth;
    uint8_t height_ = kHeight;
};
