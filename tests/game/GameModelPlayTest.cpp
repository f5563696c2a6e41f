// Whole levels played by a simple scripted player that heads for the nearest dot, with the model's
// invariants checked after every tick.

#include "DotSeeker.h"
#include "GameModelWorld.h"

#include <cstdlib>

namespace {

using gametest::DotSeeker;
using gametest::isEdible;

// Sixteen milliseconds per tick, so the cap below comes to 37500 ticks.
constexpr uint32_t kFrame = 16;
// Ten minutes of play: far more than a level lasts when its lives run out.
constexpr int kMaxTicks = 10 * 60 * 1000 / kFrame;

// Counts Dot and Energizer cells, with each isEdible result adding 0 or 1. dotsLeft is checked
// against this count so the counter and the grid cannot drift apart.
int edibleCells(const MazeGrid& maze) {
    int count = 0;
    for (int y = 0; y < MazeGrid::kHeight; ++y)
        for (int x = 0; x < MazeGrid::kWidth; ++x)
            count += isEdible(maze.kindAt(x, y));
    return count;
}

// Exactly one of lockedColumn and lockedRow must be kNotLocked. On a row, axisPos runs from 0 to
// 240 pixels; on a column, from 0 to 228. The row and column index bounds include kHeight and
// kWidth themselves.
void expectOnAGridLine(const Actor& actor, int tick) {
    bool rowLocked = actor.lockedColumn() == Actor::kNotLocked;
    bool columnLocked = actor.lockedRow() == Actor::kNotLocked;
    ASSERT_NE(rowLocked, columnLocked) << "tick " << tick;
    if (rowLocked) {
        ASSERT_GE(actor.lockedRow(), 0) << "tick " << tick;
        ASSERT_LE(actor.lockedRow(), MazeGrid::kHeight) << "tick " << tick;
        ASSERT_GE(actor.axisPos(), 0.0f) << "tick " << tick;
        ASSERT_LE(actor.axisPos(), 240.0f) << "tick " << tick;
    } else {
        ASSERT_GE(actor.lockedColumn(), 0) << "tick " << tick;
        ASSERT_LE(actor.lockedColumn(), MazeGrid::kWidth) << "tick " << tick;
        ASSERT_GE(actor.axisPos(), 0.0f) << "tick " << tick;
        ASSERT_LE(actor.axisPos(), 228.0f) << "tick " << tick;
    }
}

struct PlayCase {
    int level;
    bool immortal;
};

class GameModelPlay : public testing::TestWithParam<PlayCase> {};

} // namespace

TEST_P(GameModelPlay, AScriptedPlayerClearsTheLevelOrRunsOutOfLivesWithTheInvariantsHolding) {
    GameModelWorld world(GetParam().level);
    // Each parameter builds a world at that level; only the immortal runs must clear it.
    world.settings.m_iImmortal = GetParam().immortal;
    GameModel& model = world.model;
    ASSERT_EQ(model.actors.count(), 5);
    // dotsLeft must match the grid from the start, so every later drop is a dot actually eaten.
    uint16_t dotsAtStart = model.maze.dotsLeft;
    ASSERT_EQ(edibleCells(model.maze), dotsAtStart);
    DotSeeker seeker;
    uint32_t now = 0;
    int tick = 0;
    // The clock passed to tick is the running sum of frames. The seeker reads the model before
    // each tick.
    for (; tick < kMaxTicks && !model.levelOver; ++tick) {
        now += kFrame;
        const PlayerActor* player = model.findPlayer();
        ASSERT_NE(player, nullptr);
        model.tick(now, seeker.steer(model, *player));

        ASSERT_LE(model.maze.dotsLeft, dotsAtStart) << "tick " << tick;
        ASSERT_EQ(model.maze.dotsLeft, edibleCells(model.maze)) << "tick " << tick;
        // Five actors, six while a bonus item is out, with the player always at index 0.
        ASSERT_GE(model.actors.count(), 5);
        ASSERT_LE(model.actors.count(), 6);
        ASSERT_EQ(model.actorAt(0)->kind(), ActorKind::Player);
        for (int32_t i = 0; i < model.actors.count(); ++i)
            expectOnAGridLine(*model.actorAt(i), tick);
        ASSERT_LE(model.bonusesEaten, model.bonusesPerLevel);
    }
    // Hitting the cap without levelOver fails here. A finished level is either cleared with no
    // dots left or lost with no lives left.
    ASSERT_EQ(model.levelOver, 1) << "the level neither ended nor ran out of lives";
    bool cleared = model.maze.dotsLeft == 0 && world.progress.levelCleared == 1;
    bool gameOver = world.progress.lives == 0 && world.progress.levelCleared == 0;
    EXPECT_TRUE(cleared || gameOver) << "dots " << model.maze.dotsLeft << " lives "
                                     << int(world.progress.lives);
    // A player that cannot die always gets to the last dot.
    if (GetParam().immortal) {
        EXPECT_TRUE(cleared);
    }
    EXPECT_GT(world.progress.score, 0u);
}

// Four mortal runs across the levels and two immortal runs.
INSTANTIATE_TEST_SUITE_P(Levels, GameModelPlay,
                         testing::Values(PlayCase{1, false}, PlayCase{7, false}, PlayCase{13, false},
                                         PlayCase{20, false}, PlayCase{1, true}, PlayCase{10, true}));
