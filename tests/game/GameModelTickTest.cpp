/*
 * Drives GameModel::tick with rising millisecond clock values and checks what each tick changes in
 * the model, the score, the lives, the recorded sounds and the recorded redraws. The GameModelTick
 * fixture loads tickRows into a GameModelWorld, sets the speed and thaws the level-start freeze so
 * that the clock stands at 600. Each test then parks the player on a cell with zero speed, so that
 * the checks depend only on the cell it stands on. The tests tick at 616 and later. Tests that
 * need a particular level, or no fixture maze, build their own GameModelWorld.
 */
#include "GameModelWorld.h"

namespace {

// An open grid with a row of dots on row 3 and an energizer at (3, 5); the ghost home far away.
std::vector<std::string> tickRows() {
    // The player starts at (10, 5), the ghost home is (15, 15), the energizers are at (3, 5) and
    // (12, 12) and the bonus cell is (9, 11); marks are given as x, y and written to rows[y][x].
    std::vector<std::string> rows =
        openRows({{10, 5, 'P'}, {15, 15, 'G'}, {3, 5, 'o'}, {12, 12, 'o'}, {9, 11, 'B'}});
    // Columns 1 to 18 of row 3 become dots, so (5, 3) and (6, 3) can be eaten in turn.
    for (int x = 1; x < 19; ++x)
        rows[3][x] = '.';
    return rows;
}

class GameModelTick : public testing::Test {
protected:
    void SetUp() override {
        world.useRows(tickRows());
        world.model.setSpeed(1000);
        // Ticks at 599 and 600 end the freeze, because the clock seen before 600 has passed 500;
        // each test's first tick at 616 is therefore 16 ms into active play.
        world.thaw();
    }

    // Puts the player on a cell, standing there (it faces Left but cannot move in zero time far).
    void playerOn(CellPoint cell) {
        world.player()->placeAtCell(cell);
        // With zero speed the tick cannot carry the player off the placed cell, so what gets eaten
        // depends on that cell alone.
        world.player()->speed = 0;
    }

    GameModelWorld world;
};

} // namespace

// --- Freezes ---

TEST(GameModelFreeze, TheLevelStartFreezeOnlyAdvancesTheClockUntilAPreviousClockPasses500) {
    GameModelWorld world(1);
    GameModel& model = world.model;
    float start = world.player()->axisPos();
    // During the level-start freeze each tick stores its time in clock but leaves frozen at 1; at
    // 600 the previous clock is 300, which has not yet passed 500.
    for (uint32_t now : {100u, 300u, 600u}) {
        model.tick(now, Direction::Left);
        EXPECT_EQ(model.clock, now);
        EXPECT_EQ(model.frozen, 1) << now;
    }
    // At 700 the previous clock is 600, which is past 500, so the freeze ends; this tick does not
    // move the player.
    model.tick(700, Direction::Left);
    EXPECT_EQ(model.frozen, 0);
    EXPECT_EQ(world.player()->axisPos(), start);
    model.tick(740, Direction::Left);
    // 30 ÷ 800 × 40 ms: only the time since 700 counts.
    EXPECT_FLOAT_EQ(world.player()->axisPos(), start - 1.5f);
}

// Level 23 is a model that is already over: once its freeze ends at 700, a tick at 5000 no longer
// even moves the clock.
TEST(GameModelFreeze, AnOverModelAdvancesItsClockUntilTheFreezeEndsAndThenNothing) {
    GameModelWorld world(23);
    GameModel& model = world.model;
    model.tick(400, Direction::None);
    model.tick(600, Direction::None);
    model.tick(700, Direction::None);
    EXPECT_EQ(model.frozen, 0);
    model.tick(5000, Direction::None);
    EXPECT_EQ(model.clock, 700u);
}

// --- The level end ---

TEST(GameModelLevelEnd, UnderObservationEveryLevelButTenEndsAtItsFirstActiveTick) {
    // Observer mode is set for each level from 1 to 22; the first active tick at 616 ends every
    // level except level 10.
    for (int level = 1; level <= 22; ++level) {
        GameModelWorld world(level);
        world.settings.m_iObserver = 1;
        world.thaw();
        world.model.tick(616, Direction::None);
        EXPECT_EQ(world.model.levelOver, level == 10 ? 0 : 1) << level;
    }
}

TEST(GameModelLevelEnd, ClearingLevel21EndsTheScreenAndLevel22WinsTheGameOnScreen) {
    struct Case {
        int level;
        bool screenEnded;
        uint8_t won;
    };
    // Level 21 closes the view with screen result 1 and no win; level 22 leaves the view open and
    // sets both gameWon and m_iGamePass. Both stay frozen afterwards.
    for (Case c : {Case{21, true, 0}, Case{22, false, 1}}) {
        GameModelWorld world(c.level);
        world.settings.m_iObserver = 1;
        world.thaw();
        world.model.tick(616, Direction::None);
        EXPECT_EQ(world.model.levelOver, 1);
        EXPECT_EQ(world.progress.levelCleared, 1);
        EXPECT_EQ(world.view.isClosed(), c.screenEnded) << c.level;
        if (c.screenEnded) {
            EXPECT_EQ(world.view.screenResult(nullptr, nullptr), 1);
        }
        EXPECT_EQ(world.model.gameWon, c.won);
        EXPECT_EQ(world.settings.m_iGamePass, c.won);
        EXPECT_EQ(world.model.frozen, 1);
    }
}

// --- Eating ---

TEST_F(GameModelTick, ADotUnderThePlayerScoresWithItsSoundWhenDotSoundsAreOn) {
    // (5, 3) is a dot: eating it takes one from dotsLeft, adds 10 points, plays one dot sound and
    // requests a score redraw.
    playerOn(at(5, 3));
    uint16_t before = world.model.maze.dotsLeft;
    world.model.tick(616, Direction::None);
    EXPECT_EQ(world.model.maze.dotsLeft, before - 1);
    EXPECT_EQ(world.progress.score, 10u);
    EXPECT_EQ(world.sound.count(GameModel::kSoundDot), 1);
    EXPECT_TRUE(world.view.has({RedrawFlags::Score, 0}));

    // With dot sounds off, a second dot still scores (20 in all) but the dot-sound count stays at
    // 1.
    world.settings.m_iSoundDot = 0;
    playerOn(at(6, 3));
    world.model.tick(632, Direction::None);
    EXPECT_EQ(world.progress.score, 20u);
    EXPECT_EQ(world.sound.count(GameModel::kSoundDot), 1);
}

TEST_F(GameModelTick, AnEnergizerFrightensTheGhostsUntilItsPeriodEndsAndTheyBlinkBeforeThat) {
    GameModel& model = world.model;
    playerOn(at(3, 5));
    model.tick(616, Direction::None);
    // The period is counted from the clock before this tick (600), not from 616.
    uint32_t end = 600 + model.frightenedDuration;
    EXPECT_EQ(model.frightenedEnd, end);
    EXPECT_EQ(world.player()->energized, 1);
    EXPECT_EQ(world.progress.score, 50u);
    EXPECT_EQ(world.sound.count(GameModel::kSoundEnergizer), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(world.ghost(i)->mode, GhostMode::Frightened) << i;
        EXPECT_EQ(world.ghost(i)->speed, GhostActor::kFrightenedSpeed) << i;
    }
    // The long waits below would let the ghosts reach the player, so a single housed, frightened
    // ghost replaces them.
    world.removeGhosts(); // keep them from touching the player over the long wait
    auto* ghost = new GhostActor();
    ghost->placeAtCell(at(15, 15));
    ghost->tactic = GhostTactic::InHouse;
    ghost->makeFrightened();
    model.actors.append(ghost);

    // Blinking starts exactly 2500 ms before the end: at end − 2501 the ghost does not blink and
    // at end − 2500 it does.
    model.tick(end - 2501, Direction::None);
    EXPECT_EQ(ghost->blink, 0);
    model.tick(end - 2500, Direction::None);
    EXPECT_EQ(ghost->blink, 1);
    model.tick(end - 1, Direction::None);
    EXPECT_EQ(ghost->mode, GhostMode::Frightened);
    // Once the end has passed, the ghost is Normal and no longer blinks, the player is no longer
    // energized and frightenedEnd is reset to 0.
    model.tick(end + 100, Direction::None);
    EXPECT_EQ(ghost->mode, GhostMode::Normal);
    EXPECT_EQ(ghost->blink, 0);
    EXPECT_EQ(world.player()->energized, 0);
    EXPECT_EQ(model.frightenedEnd, 0u);
}

TEST_F(GameModelTick, ASecondEnergizerRestartsThePeriodAndTheGhostCount) {
    GameModel& model = world.model;
    playerOn(at(3, 5));
    model.tick(616, Direction::None);
    model.ghostsEaten = 2;
    playerOn(at(12, 12));
    // The second energizer at (12, 12) is eaten at 5000, but its period starts from the previous
    // clock of 616; the count of eaten ghosts goes back to 0.
    model.tick(5000, Direction::None);
    EXPECT_EQ(model.frightenedEnd, 616 + model.frightenedDuration);
    EXPECT_EQ(model.ghostsEaten, 0);
}

// --- Bonus items ---

TEST_F(GameModelTick, ABonusItemAppearsAt300PointsAndStays14Seconds) {
    GameModel& model = world.model;
    playerOn(at(5, 8));
    world.progress.score = 299;
    // Five actors means the player and four ghosts; at 299 points no item appears, and at 300 one
    // appears as the sixth actor.
    model.tick(616, Direction::None);
    EXPECT_EQ(model.actors.count(), 5);
    world.progress.score = 300;
    model.tick(632, Direction::None);
    ASSERT_EQ(model.actors.count(), 6);
    // Unlike the frightened period, the expiry counts from this tick's own time: 632 + 14000 =
    // 14632. The item is still there at 14632 and is gone at 14633.
    EXPECT_EQ(model.bonusExpiry, 632u + 14000);
    model.tick(632 + 14000, Direction::None);
    EXPECT_EQ(model.actors.count(), 6);
    model.tick(632 + 14001, Direction::None);
    EXPECT_EQ(model.actors.count(), 5);
    EXPECT_EQ(model.bonusActive, 0);
    // An item that expires uneaten moves the next threshold to 300 + bonusPoints + 300 and leaves
    // bonusesEaten at 0.
    EXPECT_EQ(model.nextBonusScore, 300u + model.bonusPoints + 300);
    EXPECT_EQ(model.bonusesEaten, 0);
}

TEST_F(GameModelTick, AnEatenBonusLeavesItsPeriodRunningAndTheLevelsCountCapsTheItems) {
    GameModel& model = world.model;
    ASSERT_EQ(model.bonusesPerLevel, 1);
    world.progress.score = 300;
    playerOn(at(5, 8));
    model.tick(616, Direction::None);
    ASSERT_EQ(model.actors.count(), 6);
    // Eaten two seconds later: the player steps onto the item.
    playerOn(at(10, 11));
    model.tick(2616, Direction::None);
    EXPECT_EQ(model.actors.count(), 5);
    EXPECT_EQ(model.bonusActive, 1);
    EXPECT_EQ(model.bonusesEaten, 1);
    playerOn(at(5, 8));
    // At 100000 points each tick grants an extra life, and each extra life freezes the model;
    // clearing frozen keeps every tick active.
    world.progress.score = 100000;
    uint32_t now = 2616;
    // Forty one-second ticks run well past the 14-second period. No second item appears, because
    // bonusesPerLevel is 1, and bonusActive drops to 0 once the eaten item's period has run out.
    for (int i = 0; i < 40; ++i) {
        now += 1000;
        model.frozen = 0;
        model.tick(now, Direction::None);
        EXPECT_EQ(model.actors.count(), 5) << now;
    }
    EXPECT_EQ(model.bonusActive, 0);
}

// --- Extra lives ---

TEST_F(GameModelTick, AnExtraLifeComesStrictlyAbove10000OnePerTick) {
    GameModel& model = world.model;
    playerOn(at(5, 8));
    // Exactly 10000 points is not above the threshold, so the lives stay at 3.
    world.progress.score = 10000;
    model.tick(616, Direction::None);
    EXPECT_EQ(world.progress.lives, 3);

    // At 30001 points a single tick grants one life, not two, and moves nextExtraLife on by 10000,
    // to 20000.
    world.progress.score = 30001;
    model.tick(632, Direction::None);
    EXPECT_EQ(world.progress.lives, 4);
    EXPECT_EQ(world.progress.nextExtraLife, 20000u);
    EXPECT_EQ(world.sound.count(GameModel::kSoundExtraLife), 1);
    EXPECT_TRUE(world.view.has({RedrawFlags::All, 0}));
    EXPECT_EQ(model.frozen, 1);
    EXPECT_EQ(model.freezeEnd, 632u + 500);
    // The freeze lasts until 1132. At 1200 the previous clock is 700, so it holds; at 1300 the
    // previous clock is 1200, past 1132, so it ends.
    for (uint32_t now : {700u, 1200u, 1300u})
        model.tick(now, Direction::None);
    ASSERT_EQ(model.frozen, 0);
    model.tick(1316, Direction::None);
    EXPECT_EQ(world.progress.lives, 5);
    EXPECT_EQ(world.progress.nextExtraLife, 30000u);
}

// --- Chase rotation ---

TEST_F(GameModelTick, TheFirstRotationAfterTenSecondsGivesTheFirstGhostTheChase) {
    GameModel& model = world.model;
    playerOn(at(5, 8));
    // Rotation waits until the clock is strictly past 10000 ms: the tick at 10000 leaves ghost 0
    // without the chase, the tick at 10001 gives it, and lastRotation records 10001.
    model.tick(10000, Direction::None);
    EXPECT_NE(world.ghost(0)->tactic, GhostTactic::Chase);
    model.tick(10001, Direction::None);
    EXPECT_EQ(world.ghost(0)->tactic, GhostTactic::Chase);
    EXPECT_EQ(model.lastRotation, 10001u);
}

TEST(GameModelRotation, TheChasePassesToTheNextRoamerPastHousedGhosts) {
    using T = GhostTactic;
    struct Case {
        std::vector<T> before;
        std::vector<T> after;
    };
    // In the second case the chaser, ghost 0, becomes a roamer, housed ghost 1 is skipped and
    // ghost 2 takes the chase. In the third case the search from chaser 3 wraps round to ghost 0.
    const Case cases[] = {
        {{T::Roam, T::InHouse, T::InHouse, T::InHouse}, {T::Chase, T::InHouse, T::InHouse, T::InHouse}},
        {{T::Chase, T::InHouse, T::Roam, T::Roam}, {T::Roam, T::InHouse, T::Chase, T::Roam}},
        {{T::Roam, T::Roam, T::Roam, T::Chase}, {T::Chase, T::Roam, T::Roam, T::Roam}},
        {{T::InHouse, T::Roam, T::Chase, T::InHouse}, {T::Chase, T::Roam, T::Roam, T::InHouse}},
    };
    for (const Case& c : cases) {
        GameModelWorld world(1);
        for (int i = 0; i < 4; ++i)
            world.ghost(i)->tactic = c.before[i];
        world.model.rotateChaser();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(world.ghost(i)->tactic, c.after[i]) << i;
    }
}

// --- Death and respawn ---

TEST_F(GameModelTick, ACatchFreezesThenSpinsAndANewLifeStartsInsideATickWithoutTheOldPlayer) {
    GameModel& model = world.model;
    playerOn(at(5, 8));
    // The new player must start unenergized, so the respawn must not copy state from the player it
    // replaces.
    world.player()->energized = 1; // the old player's state must not be read after it is gone
    model.frightenedEnd = 1000000;
    GhostActor* ghost = world.ghost(0);
    ghost->placeAtCell(at(5, 8));
    ghost->tactic = GhostTactic::InHouse;
    // Holding back the release keeps the housed ghost on the player's cell; it catches the player
    // even though frightenedEnd lies far ahead.
    model.nextRelease = 1000000;
    model.tick(616, Direction::None);
    EXPECT_EQ(model.dying, 1);
    EXPECT_EQ(model.deathStart, 616u);
    EXPECT_EQ(world.sound.count(GameModel::kSoundCaught), 1);
    uint32_t now = 616;
    // 16 ms ticks continue until the death sequence ends; 5000 caps the loop in case it never
    // does.
    while (model.dying && now < 5000) {
        now += 16;
        model.tick(now, Direction::None);
    }
    EXPECT_EQ(model.dying, 0);
    EXPECT_EQ(world.progress.lives, 2);
    ASSERT_NE(world.player(), nullptr);
    EXPECT_EQ(world.player()->energized, 0);
    EXPECT_EQ(world.player()->currentCell(), model.maze.playerStart);
    // Only one caught sound is played, so the ghost left on the start area does not catch the new
    // player again.
    EXPECT_EQ(world.sound.count(GameModel::kSoundCaught), 1);
}

TEST_F(GameModelTick, TheLastLifeEndsTheGameWithOneCaughtSoundAndNoSecondCatch) {
    GameModel& model = world.model;
    world.progress.lives = 1;
    playerOn(at(5, 8));
    for (int i = 0; i < 4; ++i) {
        world.ghost(i)->placeAtCell(at(5, 8));
        world.ghost(i)->tactic = GhostTactic::InHouse;
    }
    model.nextRelease = 1000000;
    uint32_t now = 600;
    // Ticks continue until the game ends or 400 ticks have passed; after each tick all four ghosts
    // are moved back onto the player's current cell.
    for (int i = 0; i < 400 && !model.levelOver; ++i) {
        now += 16;
        model.tick(now, Direction::None);
        // The spin's quarter turns shift the player onto a grid line: keep the ghosts on it.
        for (int g = 0; g < 4; ++g)
            world.ghost(g)->placeAtCell(world.player()->currentCell());
    }
    // A further 100 ticks after the end must not cause a second catch, leave the lives below 0 or
    // play the caught sound again.
    for (int i = 0; i < 100; ++i) {
        now += 16;
        model.tick(now, Direction::None);
    }
    EXPECT_EQ(model.levelOver, 1);
    EXPECT_EQ(world.progress.lives, 0);
    EXPECT_EQ(world.progress.levelCleared, 0);
    EXPECT_EQ(model.dying, 0);
    EXPECT_EQ(world.sound.count(GameModel::kSoundCaught), 1);
}

// --- Player steering ---

TEST_F(GameModelTick, APlayerReversesAtOnceBetweenCellsButTurnsOnlyAtABoundary) {
    GameModel& model = world.model;
    world.removeGhosts();
    PlayerActor* player = world.player();
    // An axis position of 65 lies between cell boundaries on row 8.
    player->placeAtCell(at(0, 8));
    player->setAxisPosition(65.0f);
    model.tick(616, Direction::Right);
    EXPECT_EQ(player->direction(), Direction::Right);
    EXPECT_GT(player->axisPos(), 65.0f);
    // Up is refused between cells, so the player keeps going Right and stays locked to row 8.
    model.tick(632, Direction::Up);
    EXPECT_EQ(player->direction(), Direction::Right);
    EXPECT_EQ(player->lockedRow(), 8);
}
