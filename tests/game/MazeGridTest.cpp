/*
 * Tests MazeGrid built either from the real level pictures or from letter rows, both read through
 * LevelPicture and loadFromBitmap. They cover per-level counts and special cells, wall-piece tile
 * choice from neighbours, lookups that wrap on both axes, taking dots, the breadth-first path
 * search and random cell picks. They also cover a grid that was never loaded and one loaded from a
 * null context.
 */
#include "game/MazeGrid.h"

#include "LevelPicture.h"
#include "data/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Level n is read from picture resource 500 + n − 1.
constexpr int kFirstLevelPicture = 500;

// The grid is returned after the picture and its device context have been destroyed, so the tests
// rely on loadFromBitmap keeping everything it needs.
MazeGrid loadLevel(int level) {
    LevelPicture picture(kFirstLevelPicture + level - 1);
    MazeGrid grid;
    EXPECT_TRUE(picture.loaded());
    EXPECT_TRUE(grid.loadFromBitmap(picture.dc()));
    return grid;
}

MazeGrid loadRows(const std::vector<std::string>& rows) {
    LevelPicture picture(rows);
    MazeGrid grid;
    EXPECT_TRUE(grid.loadFromBitmap(picture.dc()));
    return grid;
}

// A 20 × 19 grid of open floor with the given letters placed on it.
std::vector<std::string> openRows(std::initializer_list<std::tuple<int, int, char>> marks) {
    std::vector<std::string> rows(19, std::string(20, '_'));
    for (auto [x, y, letter] : marks)
        rows[y][x] = letter;
    return rows;
}

CellPoint at(int x, int y) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
}

// One row of the level table: counts, the player start, the ghost home, the bonus cell, the gate
// count and the rows and columns that are open at both ends.
struct LevelFacts {
    int level;
    int dots;
    int energizers;
    CellPoint start;
    CellPoint home;
    CellPoint bonus;
    int gates;
    std::set<int> sideTunnelRows;
    std::set<int> verticalTunnelColumns;
};

class LevelTable : public testing::TestWithParam<LevelFacts> {};

} // namespace

// A row counts as a side tunnel when neither column 0 nor column 19 is a wall on it; a column
// counts as vertical when neither row 0 nor row 18 is a wall in it. Both gate kinds count as
// gates.
TEST_P(LevelTable, EveryLevelPictureLoadsAsTheLevelTableSays) {
    const LevelFacts& facts = GetParam();
    MazeGrid grid = loadLevel(facts.level);
    int dots = 0, energizers = 0, gates = 0;
    std::set<int> sideTunnels, verticalTunnels;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 20; ++x) {
            CellKind kind = grid.kindAt(x, y);
            dots += kind == CellKind::Dot;
            energizers += kind == CellKind::Energizer;
            gates += kind == CellKind::Gate || kind == CellKind::GateVertical;
        }
    for (int y = 0; y < 19; ++y)
        if (grid.kindAt(0, y) != CellKind::Wall && grid.kindAt(19, y) != CellKind::Wall)
            sideTunnels.insert(y);
    for (int x = 0; x < 20; ++x)
        if (grid.kindAt(x, 0) != CellKind::Wall && grid.kindAt(x, 18) != CellKind::Wall)
            verticalTunnels.insert(x);
    EXPECT_EQ(dots, facts.dots);
    EXPECT_EQ(energizers, facts.energizers);
    // dotsLeft counts energizers as well as dots: level 1 gives 137 + 4 = 141.
    EXPECT_EQ(grid.dotsLeft, facts.dots + facts.energizers);
    EXPECT_EQ(grid.playerStart, facts.start);
    EXPECT_EQ(grid.ghostHome, facts.home);
    EXPECT_EQ(grid.bonusCell, facts.bonus);
    EXPECT_EQ(gates, facts.gates);
    EXPECT_EQ(sideTunnels, facts.sideTunnelRows);
    EXPECT_EQ(verticalTunnels, facts.verticalTunnelColumns);
}

INSTANTIATE_TEST_SUITE_P(
    AllLevels, LevelTable,
    testing::Values(LevelFacts{1, 137, 4, at(10, 13), at(10, 9), at(9, 11), 2, {8}, {}},
                    LevelFacts{2, 143, 4, at(10, 13), at(10, 8), at(9, 10), 2, {1, 13}, {}},
                    LevelFacts{3, 149, 4, at(10, 14), at(10, 7), at(9, 9), 2, {9, 11}, {}},
                    LevelFacts{4, 141, 4, at(10, 15), at(10, 9), at(9, 11), 2, {1, 17}, {}},
                    LevelFacts{5, 163, 4, at(10, 7), at(10, 17), at(9, 13), 2, {}, {3, 16}},
                    LevelFacts{6, 161, 4, at(10, 15), at(10, 9), at(9, 11), 2, {}, {}},
                    LevelFacts{7, 148, 2, at(9, 9), at(10, 17), at(9, 13), 2, {1, 17}, {5, 14}},
                    LevelFacts{8, 147, 4, at(10, 10), at(10, 8), at(9, 16), 2, {9}, {}},
                    LevelFacts{9, 163, 4, at(9, 16), at(10, 9), at(9, 11), 2, {9}, {}},
                    LevelFacts{10, 174, 4, at(10, 17), at(10, 1), at(9, 13), 2, {9}, {}},
                    LevelFacts{11, 62, 1, at(1, 1), at(4, 5), at(2, 16), 4, {}, {}},
                    LevelFacts{12, 168, 2, at(18, 17), at(9, 4), at(10, 13), 2, {}, {}},
                    LevelFacts{13, 17, 4, at(3, 15), at(13, 4), at(10, 13), 4, {}, {}},
                    LevelFacts{14, 149, 3, at(3, 13), at(3, 5), at(10, 9), 1, {1, 9, 17}, {}},
                    LevelFacts{15, 146, 4, at(10, 2), at(10, 17), at(9, 2), 2, {}, {}},
                    LevelFacts{16, 120, 2, at(10, 17), at(1, 1), at(9, 9), 2, {9}, {}},
                    LevelFacts{17, 122, 2, at(10, 2), at(7, 15), at(9, 8), 2, {}, {}},
                    // Row 0 is open at columns 9 and 10 but row 18 is closed: no way through.
                    LevelFacts{18, 116, 4, at(4, 2), at(15, 2), at(4, 17), 4, {4, 9, 14}, {}},
                    LevelFacts{19, 113, 2, at(14, 10), at(5, 10), at(9, 13), 2, {5, 6, 12, 13}, {}},
                    LevelFacts{20, 52, 3, at(18, 1), at(1, 17), at(7, 4), 1, {10}, {}},
                    LevelFacts{21, 124, 2, at(10, 3), at(10, 16), at(9, 9), 2, {10, 17}, {}},
                    LevelFacts{22, 93, 2, at(10, 15), at(10, 10), at(9, 10), 2, {1, 10, 17}, {}}),
    [](const testing::TestParamInfo<LevelFacts>& testCase) {
        // Each test instance is named after its level, for example Level1 to Level22.
        return "Level" + std::to_string(testCase.param.level);
    });

TEST(MazeGrid, LevelOneHasHorizontalGatesAndAnOpenTunnelRow) {
    MazeGrid grid = loadLevel(1);
    EXPECT_EQ(grid.kindAt(9, 8), CellKind::Gate);
    EXPECT_EQ(grid.kindAt(10, 8), CellKind::Gate);
    EXPECT_EQ(grid.cellTileBitmapId(9, 8), 150 + 16);
    EXPECT_EQ(grid.kindAt(0, 8), CellKind::Floor);
    EXPECT_EQ(grid.kindAt(19, 8), CellKind::Floor);
    // Columns −1 and 20 wrap to columns 19 and 0, which are floor on the tunnel row, so the player
    // can leave (0, 8) to the left.
    EXPECT_EQ(grid.kindAt(-1, 8), CellKind::Floor);
    EXPECT_EQ(grid.kindAt(20, 8), CellKind::Floor);
    EXPECT_TRUE(grid.canMove(at(0, 8), Direction::Left));
}

TEST(MazeGrid, PositionsWrapOnBothAxes) {
    MazeGrid grid = loadLevel(1);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(grid.kindAt(x, 19), grid.kindAt(x, 0));
    // Lookups wrap both coordinates: 255 mod 20 is 15 and 255 mod 19 is 8, so (255, 255) reads as
    // (15, 8); (−20, −19) reads as (0, 0).
    EXPECT_EQ(grid.kindAt(255, 255), grid.kindAt(15, 8));
    EXPECT_EQ(grid.kindAt(-20, -19), grid.kindAt(0, 0));
}

// After loading, no cell keeps tile 149, and every wall cell has one of the 16 tiles from 150 to
// 165.
TEST(MazeGrid, AfterLoadingEveryWallIsAPieceThatStillReadsAsWall) {
    MazeGrid grid = loadLevel(1);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 20; ++x) {
            uint16_t tile = grid.cellTileBitmapId(x, y);
            EXPECT_NE(tile, 149) << "raw wall left at " << x << "," << y;
            if (grid.kindAt(x, y) == CellKind::Wall) {
                EXPECT_TRUE(tile >= 150 && tile <= 165) << x << "," << y;
            }
        }
}

TEST(MazeGrid, WallPiecesFollowTheirWallLikeNeighbours) {
    MazeGrid grid = loadRows(openRows({
        {5, 5, 'X'}, // isolated
        {10, 10, 'X'},
        {9, 10, 'X'},
        {11, 10, 'X'},
        {10, 9, 'X'},
        {10, 11, 'X'}, // cross
        {3, 0, 'X'},
        {4, 0, 'X'},
        {5, 0, 'X'}, // top row, open below
        {15, 5, 'X'},
        {15, 6, '='},
        {15, 7, 'X'}, // a gate between walls above and below
        {2, 14, '='}, // a lone gate becomes a wall piece
    }));
    // Each tile offset depends on which of a cell's four neighbours are wall-like. Gates count as
    // wall-like, so the wall above the gate joins down to it; a gate with no wall above or below
    // it becomes a plain wall.
    EXPECT_EQ(grid.cellTileBitmapId(5, 5), 150 + 3);
    EXPECT_EQ(grid.cellTileBitmapId(10, 10), 150 + 2);
    EXPECT_EQ(grid.cellTileBitmapId(4, 0), 150 + 0);
    EXPECT_EQ(grid.cellTileBitmapId(3, 0), 150 + 9); // only its right neighbour joins
    EXPECT_EQ(grid.kindAt(15, 6), CellKind::GateVertical);
    EXPECT_EQ(grid.cellTileBitmapId(15, 6), 150 + 17);
    EXPECT_EQ(grid.cellTileBitmapId(15, 5), 150 + 11); // joins down to the gate
    EXPECT_EQ(grid.kindAt(2, 14), CellKind::Wall);
    EXPECT_EQ(grid.cellTileBitmapId(2, 14), 150 + 3);
}

// The lookup of these neighbours does not wrap: (0, 5) and (19, 5) would be neighbours across the
// edge, yet each still gets the isolated piece.
TEST(MazeGrid, NeighboursOutsideTheGridNeverJoinAWallPiece) {
    MazeGrid grid = loadRows(openRows({{0, 5, 'X'}, {19, 5, 'X'}}));
    EXPECT_EQ(grid.cellTileBitmapId(0, 5), 150 + 3);
    EXPECT_EQ(grid.cellTileBitmapId(19, 5), 150 + 3);
}

TEST(MazeGrid, TakingADotEmptiesTheCellOnce) {
    MazeGrid grid = loadLevel(1);
    ASSERT_EQ(grid.kindAt(1, 1), CellKind::Dot);
    // Taking a dot succeeds only once: dotsLeft goes from 141 to 140, and a second take, or a take
    // on a wall, returns false and changes nothing.
    EXPECT_TRUE(grid.take(1, 1));
    EXPECT_EQ(grid.kindAt(1, 1), CellKind::Floor);
    EXPECT_EQ(grid.dotsLeft, 140);
    EXPECT_FALSE(grid.take(1, 1));
    EXPECT_EQ(grid.dotsLeft, 140);
    EXPECT_FALSE(grid.take(0, 0)); // a wall
    EXPECT_EQ(grid.cellTileBitmapId(1, 1), 140);
}

TEST(MazeGrid, EnergizersAreTakenAndDrawnFromTheTileSet) {
    MazeGrid grid = loadLevel(1);
    ASSERT_EQ(grid.kindAt(1, 2), CellKind::Energizer);
    // Energizer tiles are offsets from the tile-set base; a base of 0 is ignored, so the base
    // stays at 190.
    grid.setTileSetBase(190);
    EXPECT_EQ(grid.cellTileBitmapId(1, 2), 190 + 18);
    grid.setTileSetBase(0);
    EXPECT_EQ(grid.tileSetBase(), 190);
    EXPECT_TRUE(grid.take(at(1, 2)));
    EXPECT_EQ(grid.kindAt(1, 2), CellKind::Floor);
}

TEST(MazeGrid, TheSearchPrefersTheNeighbourThatEnteredTheQueueFirst) {
    MazeGrid open = loadRows(openRows({}));
    // From (5, 5) to (4, 4), both (5, 4) and (4, 5) start a shortest path; the search returns (5,
    // 4), the upward step.
    EXPECT_EQ(open.nextStep(at(5, 5), at(4, 4)), at(5, 4));
    EXPECT_EQ(open.firstStepDirection(at(5, 5), at(4, 4)), Direction::Up);
}

TEST(MazeGrid, FirstStepDirections) {
    // Cell (10, 4) is walled in on all four sides, so no path leads to it or from it.
    MazeGrid grid = loadRows(openRows({{10, 3, 'X'}, {10, 5, 'X'}, {9, 4, 'X'}, {11, 4, 'X'}}));
    struct Case {
        CellPoint from, to;
        Direction expected;
    } cases[] = {
        {at(5, 5), at(5, 5), Direction::None},  // itself
        {at(5, 5), at(6, 5), Direction::Right}, // right neighbour
        {at(5, 5), at(4, 5), Direction::Left},  {at(5, 5), at(5, 9), Direction::Down},
        {at(5, 5), at(10, 4), Direction::None}, // walled in
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.firstStepDirection(c.from, c.to), c.expected)
            << int(c.from.x) << "," << int(c.from.y) << " -> " << int(c.to.x) << "," << int(c.to.y);
    EXPECT_FALSE(grid.isReachable(at(10, 4), at(5, 5)));
    EXPECT_TRUE(grid.isReachable(at(5, 5), at(5, 5)));
}

TEST(MazeGrid, TheSearchNeverCrossesATunnel) {
    MazeGrid grid = loadLevel(1);
    BOOL found = FALSE;
    // In level 1, (0, 8) is one step away through the tunnel, yet the search walks left along the
    // row and first steps to (18, 8).
    CellPoint next = grid.nextStep(at(19, 8), at(0, 8), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(next, at(18, 8));
    EXPECT_EQ(grid.firstStepDirection(at(19, 8), at(0, 8)), Direction::Left);
}

TEST(MazeGrid, ASearchThatWouldFloodPastTheQueueFindsNoPathInsteadOfOverrunning) {
    // The start (30, 30) lies outside the grid: the search returns the start unchanged and reports
    // that no path was found.
    MazeGrid neverLoaded; // all floor, so the flood reaches every cell and the edges beyond
    BOOL found = TRUE;
    EXPECT_EQ(neverLoaded.nextStep(at(30, 30), at(0, 0), &found), at(30, 30));
    EXPECT_FALSE(found);
}

TEST(MazeGrid, AGridThatWasNeverLoadedIsOpenFloor) {
    MazeGrid grid;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(grid.kindAt(x, y), CellKind::Floor);
    // A grid that was never loaded starts the player at (10, 10), homes the ghosts at (1, 1) and
    // uses tile-set base 150.
    EXPECT_EQ(grid.playerStart, at(10, 10));
    EXPECT_EQ(grid.ghostHome, at(1, 1));
    EXPECT_EQ(grid.tileSetBase(), 150);
}

TEST(MazeGrid, ANullContextGivesAnAllFloorGridWithARandomBonusCell) {
    MazeGrid grid;
    // A null context makes loading fail and leaves an all-floor grid with no dots; the bonus cell
    // lies outside row 0 and column 0.
    EXPECT_FALSE(grid.loadFromBitmap(nullptr));
    EXPECT_EQ(grid.dotsLeft, 0);
    EXPECT_EQ(grid.kindAt(0, 0), CellKind::Floor);
    EXPECT_NE(grid.bonusCell.x, 0);
    EXPECT_NE(grid.bonusCell.y, 0);
}

TEST(MazeGrid, RandomOpenCellsAvoidWallsAndTheFirstRowAndColumn) {
    MazeGrid grid = loadLevel(1);
    // In 2000 draws, every cell has x from 1 to 19 and y from 1 to 18, and none is a wall.
    for (int i = 0; i < 2000; ++i) {
        CellPoint cell = grid.randomOpenCell();
        ASSERT_NE(cell.x, 0);
        ASSERT_NE(cell.y, 0);
        ASSERT_LT(cell.x, 20);
        ASSERT_LT(cell.y, 19);
        ASSERT_NE(grid.kindAt(cell), CellKind::Wall);
    }
}

TEST(MazeGrid, RandomReachableCellsCanReachTheStart) {
    // Level 11 is used, with its start at (1, 1); each reachable cell picked must have a path back
    // from the start.
    MazeGrid grid = loadLevel(11);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(grid.isReachable(grid.playerStart, grid.randomReachableCell(grid.playerStart)));
}

TEST(MazeGrid, AMazeWithoutAnyOpenCellStillAnswers) {
    // Even with every cell a wall, randomOpenCell returns an in-range cell, and
    // randomReachableCell returns the cell it was given.
    MazeGrid walls = loadRows(std::vector<std::string>(19, std::string(20, 'X')));
    CellPoint cell = walls.randomOpenCell();
    EXPECT_LT(cell.x, 20);
    EXPECT_LT(cell.y, 19);
    EXPECT_EQ(walls.randomReachableCell(at(4, 4)), at(4, 4));
}
