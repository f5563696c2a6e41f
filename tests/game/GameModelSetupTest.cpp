/*
 * Checks what GameModel sets up for a level and how it handles its actors and redraws. Set-up
 * covers the tile set, point values, bonus kind and count, and the timing values derived from the
 * level and speed divisor. Further tests cover the starting actors, placing and removing the bonus
 * item, the best score from a records table, and the cell redraws asked for around a moving actor.
 * Most tests build a fresh GameModelWorld for one level and read the model right after set-up. The
 * redraw tests compare the exact request list against cells packed with x in the low 16 bits and y
 * in the high.
 */
#include "GameModelWorld.h"

#include "data/RecordsTable.h"

namespace {

// One row of expected per-level values. The test computes bonusPoints, releaseInterval and
// frightenedDuration from the level itself.
struct LevelCase {
    int level;
    uint16_t tileSet;
    uint32_t dotPoints;
    uint32_t energizerPoints;
    uint8_t bonusKind;
    int32_t bonusesPerLevel;
};

class GameModelLevels : public testing::TestWithParam<LevelCase> {};

} // namespace

// --- Level values ---

TEST(GameModelSetup, LevelOneAtSpeed800StartsFrozenWithItsTableValues) {
    GameModelWorld world(1);
    GameModel& model = world.model;
    EXPECT_EQ(model.maze.tileSetBase(), 150);
    EXPECT_EQ(model.dotPoints, 10u);
    EXPECT_EQ(model.energizerPoints, 50u);
    EXPECT_EQ(model.bonusKind, 0);
    EXPECT_EQ(model.bonusesPerLevel, 1);
    EXPECT_EQ(model.bonusPoints, 150u);
    // At level 1 and divisor 800: release every 2000 − 50 = 1950 ms, frightened for 800 / 5 − 150
    // + 14000 = 14010 ms, first bonus at score 0 + 300, and frozen until 500.
    EXPECT_EQ(model.releaseInterval, 1950u);
    EXPECT_EQ(model.frightenedDuration, 800u / 5 - 150 + 14000);
    EXPECT_EQ(world.progress.speedDivisor, 800);
    EXPECT_EQ(model.nextBonusScore, 300u);
    EXPECT_EQ(model.freezeEnd, 500u);
    EXPECT_EQ(model.frozen, 1);
    EXPECT_EQ(model.levelOver, 0);
    EXPECT_EQ(model.mazeIndex, 0);
}

TEST(GameModelSetup, TheFirstBonusScoreCountsFromTheScoreCarriedIntoTheLevel) {
    Settings settings;
    GameProgress progress;
    progress.score = 4210;
    GameModel model;
    // init gets the running program's module handle and null for the other pointers. The score of
    // 4210 carried in puts the first bonus at 4210 + 300 = 4510.
    model.init(&settings, &progress, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(model.nextBonusScore, 4510u);
}

TEST_P(GameModelLevels, EachLevelGetsItsTileSetPointsAndBonus) {
    const LevelCase& c = GetParam();
    GameModelWorld world(c.level);
    GameModel& model = world.model;
    EXPECT_EQ(model.maze.tileSetBase(), c.tileSet);
    EXPECT_EQ(model.dotPoints, c.dotPoints);
    EXPECT_EQ(model.energizerPoints, c.energizerPoints);
    EXPECT_EQ(model.bonusKind, c.bonusKind);
    EXPECT_EQ(model.bonusesPerLevel, c.bonusesPerLevel);
    // For level 10: bonus worth 1500, release every 1500 ms, and frightened for 160 − 1500 + 14000
    // = 12660 ms at divisor 800.
    EXPECT_EQ(model.bonusPoints, 150u * c.level);
    EXPECT_EQ(model.releaseInterval, static_cast<uint32_t>(2000 - 50 * c.level));
    EXPECT_EQ(model.frightenedDuration, static_cast<uint32_t>(800 / 5 - 150 * c.level + 14000));
}

// From 11 to 16, bonusesPerLevel rises by one per level and goes back to 1 at 16, as it does again
// at 21. Level 13 alone here scores 50 and 250.
INSTANTIATE_TEST_SUITE_P(PointBands, GameModelLevels,
                         testing::Values(LevelCase{1, 150, 10, 50, 0, 1}, LevelCase{3, 170, 10, 50, 1, 2},
                                         LevelCase{5, 150, 10, 50, 2, 2}, LevelCase{6, 210, 15, 100, 2, 3},
                                         LevelCase{10, 170, 15, 100, 6, 4}, LevelCase{11, 190, 20, 100, 3, 1},
                                         LevelCase{12, 190, 20, 100, 3, 2}, LevelCase{13, 210, 50, 250, 3, 3},
                                         LevelCase{14, 170, 20, 100, 3, 4}, LevelCase{15, 210, 20, 100, 3, 5},
                                         LevelCase{16, 210, 20, 100, 4, 1},
                                         LevelCase{21, 150, 20, 100, 14, 1},
                                         LevelCase{22, 170, 20, 100, 14, 2}));

TEST(GameModelSetup, ALevelPastTheLastIsOverWithNoActorsOnAnAllFloorGrid) {
    // Level 23 is over at once, with no actors and every cell Floor, yet its point and bonus
    // values are still set.
    GameModelWorld world(23);
    GameModel& model = world.model;
    EXPECT_EQ(model.levelOver, 1);
    EXPECT_EQ(model.actors.count(), 0);
    EXPECT_EQ(model.maze.dotsLeft, 0);
    for (int y = 0; y < MazeGrid::kHeight; ++y)
        for (int x = 0; x < MazeGrid::kWidth; ++x)
            ASSERT_EQ(model.maze.kindAt(x, y), CellKind::Floor) << x << "," << y;
    EXPECT_EQ(model.maze.tileSetBase(), 150);
    EXPECT_EQ(model.dotPoints, 20u);
    EXPECT_EQ(model.energizerPoints, 100u);
    EXPECT_EQ(model.bonusKind, 14);
    EXPECT_EQ(model.bonusesPerLevel, 2);
}

TEST(GameModelSetup, ALevelWithoutAPictureIsAnOpenFloorWithActorsThatEndsAtTheFirstActiveTick) {
    // Level 0 asks for a picture that does not exist.
    GameModelWorld world(0);
    GameModel& model = world.model;
    EXPECT_EQ(model.maze.dotsLeft, 0);
    EXPECT_EQ(model.maze.kindAt(0, 0), CellKind::Floor);
    ASSERT_EQ(model.actors.count(), 5);
    // With no dots, the first tick after thaw, at 620 ms, ends the level as cleared.
    world.thaw();
    model.tick(620, Direction::None);
    EXPECT_EQ(model.levelOver, 1);
    EXPECT_EQ(world.progress.levelCleared, 1);
}

// --- Speed ---

TEST(GameModelSetup, SpeedsOutsideTheSettingsRangeBecome1000) {
    struct Case {
        int32_t asked;
        int32_t kept;
    };
    // Divisors from 650 to 1200 inclusive are kept and all others become 1000. Level 2's
    // frightened time is divisor / 5 − 300 + 14000; for 650 that is 130 − 300 + 14000 = 13830.
    for (Case c : {Case{649, 1000}, Case{650, 650}, Case{1200, 1200}, Case{1201, 1000}, Case{-5, 1000}}) {
        GameModelWorld world(2);
        world.model.setSpeed(c.asked);
        EXPECT_EQ(world.progress.speedDivisor, c.kept) << c.asked;
        EXPECT_EQ(world.model.frightenedDuration, static_cast<uint32_t>(c.kept / 5 - 300 + 14000)) << c.asked;
    }
}

// --- Actors ---

TEST(GameModelSetup, TheLevelStartsWithThePlayerFacingLeftAndFourGhostsAroundTheHome) {
    GameModelWorld world(1);
    GameModel& model = world.model;
    ASSERT_EQ(model.actors.count(), 5);
    PlayerActor* player = world.player();
    ASSERT_EQ(model.actorAt(0), player);
    EXPECT_EQ(player->currentCell(), model.maze.playerStart);
    EXPECT_EQ(player->direction(), Direction::Left);
    CellPoint home = model.maze.ghostHome;
    struct Expected {
        int dx;
        uint16_t frame0;
        GhostTactic tactic;
    };
    // Ghost 0 roams from the home cell. Ghosts 1 and 2 wait one cell right and one cell left, and
    // ghost 3 waits on home. Sprite frames step by 2 from 400, and each target starts as the
    // ghost's own cell.
    const Expected expected[4] = {{0, 400, GhostTactic::Roam},
                                  {1, 402, GhostTactic::InHouse},
                                  {-1, 404, GhostTactic::InHouse},
                                  {0, 406, GhostTactic::InHouse}};
    for (int i = 0; i < 4; ++i) {
        GhostActor* ghost = world.ghost(i);
        ASSERT_EQ(ghost->kind(), ActorKind::Ghost);
        CellPoint cell = at(home.x + expected[i].dx, home.y);
        EXPECT_EQ(ghost->currentCell(), cell) << i;
        EXPECT_EQ(ghost->target, cell) << i;
        EXPECT_EQ(ghost->spriteId(), expected[i].frame0) << i;
        EXPECT_EQ(ghost->tactic, expected[i].tactic) << i;
        EXPECT_EQ(ghost->speed, 30) << i;
    }
}

TEST(GameModelSetup, GhostsBesideTheHomeStandOnItWhenTheSideCellIsAWall) {
    GameModelWorld world;
    // Both side cells are walls, so ghosts 1 and 2 fall back onto home (5, 5) with the other two.
    world.useRows(openRows({{5, 5, 'G'}, {4, 5, 'X'}, {6, 5, 'X'}, {10, 10, 'P'}}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.ghost(i)->currentCell(), at(5, 5)) << i;
}

TEST(GameModelSetup, ABonusItemStandsHalfACellRightOfTheBonusCellWithTheLevelsPictures) {
    GameModelWorld world(4);
    GameModel& model = world.model;
    model.maze.bonusCell = at(9, 11);
    model.spawnBonus();
    ASSERT_EQ(model.actors.count(), 6);
    Actor* bonus = model.actorAt(5);
    ASSERT_EQ(bonus->kind(), ActorKind::Bonus);
    // 9 × 12 + 6 = 114 puts the item half a cell right of column 9. It is actor 5, after the five
    // standard actors.
    EXPECT_EQ(bonus->pixelX(), 114);
    EXPECT_EQ(bonus->lockedRow(), 11);
    EXPECT_EQ(bonus->direction(), Direction::None);
    EXPECT_EQ(bonus->speed, 15);
    EXPECT_EQ(bonus->spriteId(), 454);
    EXPECT_EQ(model.bonusActive, 1);
}

TEST(GameModelSetup, RemovingTheBonusRedrawsItsNeighbourhoodAndWithoutOneChangesNothing) {
    GameModelWorld world(1);
    GameModel& model = world.model;
    // Without a bonus, removeBonus leaves the five actors and asks for no redraws.
    model.removeBonus();
    EXPECT_EQ(model.actors.count(), 5);
    EXPECT_TRUE(world.view.requests.empty());

    model.maze.bonusCell = at(9, 11);
    model.spawnBonus();
    model.removeBonus();
    EXPECT_EQ(model.actors.count(), 5);
    EXPECT_EQ(model.bonusActive, 1);
    // Item at 114 is nearest to cell 10 (9.5 rounds up).
    std::vector<Redraw> expected = {{RedrawFlags::Cell, 10 | 11 << 16},
                                    {RedrawFlags::Cell, 11 | 11 << 16},
                                    {RedrawFlags::Cell, 9 | 11 << 16},
                                    {RedrawFlags::Cell, 10 | 12 << 16},
                                    {RedrawFlags::Cell, 10 | 10 << 16}};
    // The five cells are the item's own cell, then right, left, below and above it, in that order.
    EXPECT_EQ(world.view.requests, expected);
}

TEST(GameModelSetup, ANewLifeReplacesEveryActorAndTakesTheBonusAway) {
    GameModelWorld world(1);
    GameModel& model = world.model;
    model.spawnBonus();
    // Moving the player off its start shows that spawnActors puts a fresh player back there. The
    // bonus is dropped along with the old actors.
    world.player()->setAxisPosition(0.0f);
    model.spawnActors();
    ASSERT_EQ(model.actors.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(model.actorAt(i)->kind(), ActorKind::Bonus);
    EXPECT_EQ(world.player()->currentCell(), model.maze.playerStart);
    EXPECT_EQ(model.bonusActive, 1);
}

TEST(GameModelSetup, BestScoreWithoutARecordsTableIsZero) {
    GameModelWorld world(1);
    EXPECT_EQ(world.model.bestScore(), 0);
}

TEST(GameModelSetup, BestScoreIsTheRecordsTablesTopScore) {
    GameModelWorld world(1);
    RecordsTable records{nullptr, nullptr, nullptr};
    world.model.records = &records;
    // A fresh RecordsTable's top score is 500. After a 1234 result bestScore follows the new top.
    EXPECT_EQ(world.model.bestScore(), 500);
    records.addResult(u"Ann", 1234, 2);
    EXPECT_EQ(world.model.bestScore(), 1234) << "read live, not copied at set-up";
}

// --- Cell redraws ---

TEST(GameModelSetup, RedrawAroundAsksForTheCellAndTheOneLeftBehindWithoutWrapping) {
    struct Case {
        Direction direction;
        std::vector<uint32_t> cells;
    };
    // Moving Right from column 0, the cell behind is x − 1, packed as 0xFFFF rather than the far
    // edge, and a request for column 20 follows. Moving Left, the cell behind is column 1. With no
    // direction, only the actor's own cell is asked for.
    const Case cases[] = {
        {Direction::Right, {0 | 8 << 16, 0xFFFF | 8 << 16, 20 | 8 << 16}},
        {Direction::Left, {0 | 8 << 16, 1 | 8 << 16}},
        {Direction::None, {0 | 8 << 16}},
    };
    for (const Case& c : cases) {
        GameModelWorld world(1);
        PlayerActor actor;
        actor.placeAtCell(at(0, 8));
        actor.setDirection(c.direction);
        world.model.redrawAround(&actor);
        std::vector<Redraw> expected;
        for (uint32_t cell : c.cells)
            expected.push_back({RedrawFlags::Cell, cell});
        EXPECT_EQ(world.view.requests, expected) << static_cast<int>(c.direction);
    }
}

TEST(GameModelSetup, RedrawAroundAVerticalMoverAsksForTheRowLeftBehind) {
    GameModelWorld world(1);
    PlayerActor actor;
    actor.placeAtCell(at(4, 0));
    actor.setDirection(Direction::Up);
    world.model.redrawAround(&actor);
    // Moving Up from row 0, only the actor's cell and row 1 behind it are asked for.
    std::vector<Redraw> expected = {{RedrawFlags::Cell, 4}, {RedrawFlags::Cell, 4 | 1 << 16}};
    EXPECT_EQ(world.view.requests, expected);
}
