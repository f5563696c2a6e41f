/*
 * Keeps one level's maze as a byte per cell, stored column by column at x × height + y, loaded
 * from a picture whose pixel colours mark cell kinds and start cells. After loading,
 * computeWallShapes rewrites each wall, and each gate that is not a straight run, as a piece code
 * chosen from its neighbours; kindAt folds codes at or above kFirstWallPiece back to Wall. Lookups
 * wrap coordinates around the grid, and the breadth-first nextStep serves firstStepDirection,
 * isReachable and randomReachableCell.
 */
#include "game/MazeGrid.h"

#include "data/Random.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint16_t kPlainSquareTile = 149;
constexpr uint16_t kDotTile = 130;
constexpr uint16_t kEnergizerOffset = 18;
constexpr uint16_t kGateOffset = 16;
constexpr uint16_t kGateVerticalOffset = 17;

// constexpr so the kind codes can serve as case labels in cellTileBitmapId.
constexpr uint8_t code(CellKind kind) {
    return static_cast<uint8_t>(kind);
}

// Wall piece for each mask of wall-like neighbours (1 left, 2 right, 4 up, 8 down).
constexpr uint8_t kWallPieceForMask[16] = {13, 18, 19, 10, 20, 22, 23, 16, 21, 24, 25, 17, 11, 14, 15, 12};
constexpr uint8_t kHorizontalMask = 3;
constexpr uint8_t kVerticalMask = 12;

struct Step {
    int dx;
    int dy;
};

Step stepOf(Direction direction) {
    switch (direction) {
    case Direction::Left:
        return {-1, 0};
    case Direction::Right:
        return {1, 0};
    case Direction::Up:
        return {0, -1};
    case Direction::Down:
        return {0, 1};
    // Any other direction, such as None, stays put, so canMove then only asks whether the current
    // cell is open.
    default:
        return {0, 0};
    }
}

} // namespace

MazeGrid::MazeGrid() {
    // A grid that was never loaded reads as open floor, not as whatever memory held.
    std::fill(std::begin(cells_), std::end(cells_), code(CellKind::Floor));
}

int MazeGrid::wrap(int value, int size) {
    // C++ keeps the dividend's sign, so -1 % 20 is -1 and becomes 19, and 20 becomes 0: a lookup
    // past one edge reads the opposite edge.
    int r = value % size;
    return r < 0 ? r + size : r;
}

CellKind MazeGrid::kindAt(int x, int y) const {
    uint8_t c = cell(wrap(x, width_), wrap(y, height_));
    return c < kFirstWallPiece ? static_cast<CellKind>(c) : CellKind::Wall;
}

BOOL MazeGrid::take(int x, int y) {
    int cx = wrap(x, width_);
    int cy = wrap(y, height_);
    CellKind kind = kindAt(cx, cy);
    if (kind != CellKind::Dot && kind != CellKind::Energizer)
        return FALSE;
    cell(cx, cy) = code(CellKind::Floor);
    // Keeps the unsigned count at 0 rather than wrapping below it.
    if (dotsLeft > 0)
        --dotsLeft;
    return TRUE;
}

BOOL MazeGrid::canMove(CellPoint from, Direction direction) const {
    Step step = stepOf(direction);
    // from's coordinates widen to int before the step is added, so stepping left from column 0
    // gives -1, which kindAt wraps to the last column.
    return kindAt(from.x + step.dx, from.y + step.dy) != CellKind::Wall;
}

BOOL MazeGrid::loadFromBitmap(HDC dc) {
    // Clearing first makes any unlisted colour, and the whole grid when dc is null, read as floor.
    std::fill(std::begin(cells_), std::end(cells_), code(CellKind::Floor));
    BOOL result = FALSE;
    bool bonusFound = false;
    if (dc) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                CellPoint here{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
                // Pixel (x, y) is cell (x, y); a start colour met more than once keeps its last
                // cell in row order.
                switch (GetPixel(dc, x, y)) {
                case RGB(0, 0, 0):
                    cell(x, y) = code(CellKind::Wall);
                    break;
                case RGB(255, 255, 0):
                    cell(x, y) = code(CellKind::Dot);
                    ++dotsLeft;
                    break;
                case RGB(0, 0, 255):
                    cell(x, y) = code(CellKind::Energizer);
                    ++dotsLeft;
                    break;
                case RGB(0, 255, 255):
                    cell(x, y) = code(CellKind::Gate);
                    break;
                case RGB(255, 0, 0):
                    playerStart = here;
                    break;
                case RGB(0, 255, 0):
                    ghostHome = here;
                    break;
                case RGB(255, 0, 255):
                    bonusCell = here;
                    bonusFound = true;
                    break;
                default:
                    break;
                }
            }
        }
        result = TRUE;
    }
    // Only the bonus cell has a fallback, drawn after the walls are read so it is checked against
    // this maze; a missing player or ghost colour leaves the earlier cell.
    if (!bonusFound)
        bonusCell = randomOpenCell();
    computeWallShapes();
    return result;
}

bool MazeGrid::isWallLike(int x, int y) const {
    CellKind kind = kindAt(x, y);
    return kind == CellKind::Wall || kind == CellKind::Gate || kind == CellKind::GateVertical;
}

void MazeGrid::computeWallShapes() {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // kindAt folds already shaped pieces back to Wall, so cells shaped earlier in the scan
            // still count as neighbours and the scan order never changes a mask.
            CellKind kind = kindAt(x, y);
            if (kind != CellKind::Wall && kind != CellKind::Gate)
                continue;
            // Neighbours outside the grid never count: nothing wraps here.
            uint8_t mask = 0;
            if (x > 0 && isWallLike(x - 1, y))
                mask |= 1;
            if (x < width_ - 1 && isWallLike(x + 1, y))
                mask |= 2;
            if (y > 0 && isWallLike(x, y - 1))
                mask |= 4;
            if (y < height_ - 1 && isWallLike(x, y + 1))
                mask |= 8;
            // Mask 3 (left and right) keeps a gate horizontal and mask 12 (up and down) makes it
            // vertical; any other gate, and every wall, takes the piece for its mask, e.g.
            // neighbours left and below give mask 9.
            if (kind == CellKind::Gate && mask == kHorizontalMask)
                cell(x, y) = code(CellKind::Gate);
            else if (kind == CellKind::Gate && mask == kVerticalMask)
                cell(x, y) = code(CellKind::GateVertical);
            else
                cell(x, y) = kWallPieceForMask[mask];
        }
    }
}

uint16_t MazeGrid::cellTileBitmapId(int x, int y) const {
    uint8_t c = cell(wrap(x, width_), wrap(y, height_));
    switch (c) {
    case code(CellKind::Floor):
        return MazeGrid::kFloorTile;
    case code(CellKind::Wall):
        return kPlainSquareTile;
    case code(CellKind::Dot):
        return kDotTile;
    case code(CellKind::Energizer):
        return static_cast<uint16_t>(tileSetBase_ + kEnergizerOffset);
    case code(CellKind::Gate):
        return static_cast<uint16_t>(tileSetBase_ + kGateOffset);
    case code(CellKind::GateVertical):
        return static_cast<uint16_t>(tileSetBase_ + kGateVerticalOffset);
    default:
        // Pieces are offsets into the level's tile set: with base 150, code kFirstWallPiece + 3
        // draws tile 153. Any other code draws floor.
        if (c >= kFirstWallPiece && c <= kLastWallPiece)
            return static_cast<uint16_t>(tileSetBase_ + (c - kFirstWallPiece));
        return MazeGrid::kFloorTile;
    }
}

void MazeGrid::setTileSetBase(uint16_t id) {
    // 0 is ignored, so the previous base stays.
    if (id != 0)
        tileSetBase_ = id;
}

CellPoint MazeGrid::nextStep(CellPoint from, CellPoint to, BOOL* found) const {
    // Breadth-first from the target toward from, so the cell reached from from is its first step.
    CellPoint queue[kCellCount];
    // queue[0..length) holds each cell found so far, once each; head walks it in the order found,
    // which is breadth-first order.
    int length = 1;
    queue[0] = to;
    CellPoint result = from;
    BOOL hit = FALSE;
    for (int head = 0; head < length && !hit; ++head) {
        CellPoint c = queue[head];
        for (Direction direction : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
            CellPoint n = c;
            // Column 20 and row 19 may appear: the search never crosses a tunnel.
            if (direction == Direction::Left && c.x > 0)
                --n.x;
            else if (direction == Direction::Right && c.x < width_)
                ++n.x;
            else if (direction == Direction::Up && c.y > 0)
                --n.y;
            else if (direction == Direction::Down && c.y < height_)
                ++n.y;
            // Tested before the wall check, so from is found even on a wall; c, one step nearer
            // to, is the answer.
            if (n == from) {
                result = c;
                hit = TRUE;
                break;
            }
            // Only cells reading as Wall block the search; gates that kept a gate code are
            // crossed, as canMove allows.
            if (kindAt(n) == CellKind::Wall)
                continue;
            if (std::find(queue, queue + length, n) != queue + length)
                continue;
            if (length == kCellCount) {
                // A maze that floods more cells than the grid holds has no usable answer.
                if (found)
                    *found = FALSE;
                return from;
            }
            queue[length++] = n;
        }
    }
    // Without a hit the queue ran dry: to cannot be reached, and from is returned.
    if (found)
        *found = hit;
    return result;
}

Direction MazeGrid::firstStepDirection(CellPoint cell, CellPoint target) const {
    if (cell == target)
        return Direction::None;
    CellPoint next = nextStep(cell, target);
    if (next == cell)
        return Direction::None;
    // dx is cell minus next: from (5, 3) to next (4, 3) gives dx 1 and so Left; a positive dy
    // likewise means Up.
    int dx = int(cell.x) - int(next.x);
    int dy = int(cell.y) - int(next.y);
    if (dx != 0) {
        if (dy != 0)
            return Direction::None;
        return dx > 0 ? Direction::Left : Direction::Right;
    }
    return dy > 0 ? Direction::Up : Direction::Down;
}

BOOL MazeGrid::isReachable(CellPoint a, CellPoint b) const {
    BOOL found = FALSE;
    nextStep(a, b, &found);
    return found;
}

bool MazeGrid::isAcceptableOpenCell(int x, int y) const {
    // Row 0 and column 0 are never offered, whatever their kind.
    return x != 0 && y != 0 && kindAt(x, y) != CellKind::Wall;
}

CellPoint MazeGrid::randomOpenCell() const {
    for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
        int row = randomUpTo(255);
        int column = randomUpTo(255);
        // The modulo folds each draw onto the grid; a wall or an edge cell only costs another
        // draw.
        int x = column % width_;
        int y = row % height_;
        if (isAcceptableOpenCell(x, y))
            return {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    }
    // The scan takes the first fitting cell in row order; with none, {1, 1} is returned whatever
    // its kind.
    for (int y = 1; y < height_; ++y)
        for (int x = 1; x < width_; ++x)
            if (isAcceptableOpenCell(x, y))
                return {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    return {1, 1};
}

CellPoint MazeGrid::randomReachableCell(CellPoint from) const {
    for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
        CellPoint candidate = randomOpenCell();
        if (isReachable(from, candidate))
            return candidate;
    }
    for (int y = 1; y < height_; ++y)
        for (int x = 1; x < width_; ++x) {
            CellPoint candidate{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
            if (isAcceptableOpenCell(x, y) && isReachable(from, candidate))
                return candidate;
        }
    return from;
}
