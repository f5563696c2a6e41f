/*
 * Checks how GameModel moves actors and what those moves trigger, on a small open grid with
 * 12-pixel cells, so a cell's axis position is 12 times its index. The tests cover how far an
 * actor steps for its speed, the speed divisor and the elapsed time, and how it wraps at the edges
 * and turns at cells. They also cover when two actors touch and what that scores, how ghosts pick
 * targets and tactics, and how the death spin ends in a new life or the end of the game. Each test
 * starts from the fixture, where the player is actor 0 and any ghost added comes after it.
 */
#include "GameModelWorld.h"

namespace {

// An open grid with a wall at (4, 5) and the player alone on row 5, at divisor 1000.
class GameModelMoves : public testing::Test {
protected:
    // The 'G' cell is where ghosts would stand. removeGhosts then leaves the player as the only
    // actor. A divisor of 1000 makes a move's pixels equal to speed times milliseconds over 1000.
    void SetUp() override {
        world.useRows(openRows({{4, 5, 'X'}, {10, 5, 'P'}, {15, 15, 'G'}}));
        world.removeGhosts();
        world.model.setSpeed(1000);
    }

    PlayerActor* player() { return world.player(); }

    // The player on row 5 at x, facing the direction.
    PlayerActor* playerAt(float x, Direction direction) {
        PlayerActor* p = player();
        // Locking to row 5 comes first; the axis position is then a pixel along that row. For
        // example, 60.0 is the left edge of cell 5, right beside the wall in cell 4.
        p->placeAtCell(at(0, 5));
        p->setAxisPosition(x);
        p->setDirection(direction);
        return p;
    }

    GhostActor* addGhost(CellPoint cell, GhostMode mode) {
        // Appended after the player, so the first ghost added is actor 1.
        auto* ghost = new GhostActor();
        ghost->placeAtCell(cell);
        ghost->mode = mode;
        world.model.actors.append(ghost);
        return ghost;
    }

    GameModelWorld world;
};

} // namespace

// --- Steps ---

TEST_F(GameModelMoves, StepsFollowSpeedDivisorAndElapsedTimeWithinTheirLimits) {
    struct Case {
        uint32_t elapsed;
        float expected;
    };
    // Speed 30 at divisor 1000: 1.2 pixels in 40 ms; 500 ms would be 15 and is cut below a cell;
    // no time at all still moves a moving actor a little.
    for (Case c : {Case{40, 61.7f}, Case{500, 60.5f + 11.999f}, Case{0, 60.501f}}) {
        // Each case starts half a pixel into cell 5. 30 × 40 / 1000 = 1.2 gives 61.7. 30 × 500 /
        // 1000 = 15 would cross a whole cell, so it is held to 11.999. With 0 ms the actor still
        // moves 0.001.
        PlayerActor* p = playerAt(60.5f, Direction::Right);
        world.model.moveActor(p, c.elapsed, Direction::None);
        EXPECT_FLOAT_EQ(p->axisPos(), c.expected) << c.elapsed;
    }
}

TEST_F(GameModelMoves, EatenEyesAtTheFastestSettingRunAboutEightAndAHalfPixelsIn100Ms) {
    // At divisor 650 the eyes move 55 × 100 / 650 ≈ 8.46 pixels in 100 ms; the expectation takes
    // kEatenSpeed as 55.
    world.model.setSpeed(650);
    GhostActor* ghost = addGhost(at(0, 9), GhostMode::Eaten);
    ghost->speed = GhostActor::kEatenSpeed;
    ghost->setAxisPosition(0.5f);
    ghost->setDirection(Direction::Right);
    world.model.moveActor(ghost, 100, Direction::None);
    EXPECT_NEAR(ghost->axisPos(), 0.5f + 55.0f / 650.0f * 100.0f, 1e-4);
}

TEST_F(GameModelMoves, AnActorFacingNoneStaysExactlyWhereItIs) {
    world.model.spawnBonus();
    // spawnBonus appends the item last, so the final index is the bonus, which faces None.
    Actor* bonus = world.model.actorAt(world.model.actors.count() - 1);
    float before = bonus->axisPos();
    // Neither 5000 ms nor a Left request starts it moving.
    for (uint32_t elapsed : {0u, 16u, 5000u})
        world.model.moveActor(bonus, elapsed, Direction::Left);
    EXPECT_EQ(bonus->axisPos(), before);
    EXPECT_EQ(bonus->direction(), Direction::None);
}

// --- Boundaries ---

TEST_F(GameModelMoves, BoundaryExamplesDecideOnTheCellAndSpendTheRestOfTheStep) {
    struct Case {
        const char* what;
        float start;
        Direction facing;
        uint32_t elapsed; // at speed 30: 50 ms is 1.5 pixels
        uint8_t speed;
        float end;
    };
    // The step is speed × ms / 1000. 10 × 200 / 1000 = 2 pixels takes 17 to 15, and takes 1 to −1,
    // which wraps to 239. 20 × 50 / 1000 = 1 pixel takes 239.5 to 240.5, which wraps to 0.5. 30 ×
    // 50 / 1000 = 1.5 takes 30.5 to 32.
    const Case cases[] = {
        {"from a whole position leftward the decision is on the next cell up", 17.0f, Direction::Left, 200,
         10, 15.0f},
        {"through the left edge", 1.0f, Direction::Left, 200, 10, 239.0f},
        {"through the right edge", 239.5f, Direction::Right, 50, 20, 0.5f},
        {"a plain move inside a cell", 30.5f, Direction::Right, 50, 30, 32.0f},
    };
    for (const Case& c : cases) {
        PlayerActor* p = playerAt(c.start, c.facing);
        p->speed = c.speed;
        world.model.moveActor(p, c.elapsed, Direction::None);
        EXPECT_FLOAT_EQ(p->axisPos(), c.end) << c.what;
        // No case changes the facing or leaves row 5.
        EXPECT_EQ(p->direction(), c.facing) << c.what;
        EXPECT_EQ(p->lockedRow(), 5) << c.what;
    }
}

TEST_F(GameModelMoves, APlayerOnACellTurnsTowardAnOpenRequestAndMovesTheRestThatWay) {
    // 24.0 is exactly on cell 2, so the Up request is taken at once. The player locks to column 2
    // and spends all 1.5 pixels upward from row 5's 60.
    PlayerActor* p = playerAt(24.0f, Direction::Right);
    world.model.moveActor(p, 50, Direction::Up);
    EXPECT_EQ(p->direction(), Direction::Up);
    EXPECT_EQ(p->lockedColumn(), 2);
    EXPECT_FLOAT_EQ(p->axisPos(), 60.0f - 1.5f);
}

TEST_F(GameModelMoves, ABlockedPlayerStaysPressedOnTheWallUntilATurnOpens) {
    // At 60.0, the edge of cell 5 with the wall in cell 4, each leftward move spends nothing.
    PlayerActor* p = playerAt(60.0f, Direction::Left);
    for (int i = 0; i < 3; ++i)
        world.model.moveActor(p, 50, Direction::None);
    EXPECT_EQ(p->axisPos(), 60.0f);
    EXPECT_EQ(p->direction(), Direction::Left);
    // Asking again for the blocked direction changes nothing. Down is open, so the player turns
    // into column 5 and moves 1.5 pixels down from 60.
    world.model.moveActor(p, 50, Direction::Left);
    EXPECT_EQ(p->direction(), Direction::Left);
    world.model.moveActor(p, 50, Direction::Down);
    EXPECT_EQ(p->direction(), Direction::Down);
    EXPECT_EQ(p->lockedColumn(), 5);
    EXPECT_FLOAT_EQ(p->axisPos(), 61.5f);
}

TEST_F(GameModelMoves, EveryMoveAsksToRedrawThatActorByItsPlaceInTheList) {
    GhostActor* ghost = addGhost(at(15, 15), GhostMode::Normal);
    world.model.moveActor(ghost, 16, Direction::None);
    world.model.moveActor(player(), 16, Direction::None);
    // The ghost is actor 1 and the player actor 0, so the requests carry those indices in the
    // order of the moves.
    EXPECT_EQ(world.view.requests.at(0), (Redraw{RedrawFlags::Actors, RedrawFlags::actorParameter(1)}));
    EXPECT_EQ(world.view.requests.at(1), (Redraw{RedrawFlags::Actors, RedrawFlags::actorParameter(0)}));
}

// --- Collisions ---

TEST_F(GameModelMoves, ActorsTouchCloserThanTenPixelsOnBothAxesAndNeverAcrossATunnel) {
    struct Case {
        float ghostX;
        int row;
        bool touch;
    };
    // The player is at pixel 60 on row 5. A ghost 9 pixels away on either side touches and one 10
    // pixels away does not. One row down is 12 pixels off, and 239 is far from 60 along the row.
    PlayerActor* p = playerAt(60.0f, Direction::Left);
    const Case cases[] = {{69.0f, 5, true},  {70.0f, 5, false}, {51.0f, 5, true},
                          {50.0f, 5, false}, {60.0f, 6, false}, {239.0f, 5, false}};
    for (Case c : cases) {
        GhostActor ghost;
        ghost.placeAtCell(at(0, c.row));
        ghost.setAxisPosition(c.ghostX);
        EXPECT_EQ(world.model.collide(&ghost, p), c.touch) << c.ghostX << " row " << c.row;
    }
    // A null second actor never counts as a touch.
    EXPECT_FALSE(world.model.collide(p, nullptr));
}

TEST_F(GameModelMoves, FrightenedGhostsEatenInTurnScoreDoublingPointsWithAPopUp) {
    // Pixel 96 is cell 8, the ghosts' cell. With both speeds 0 the two stay on top of each other.
    PlayerActor* p = playerAt(96.0f, Direction::Left);
    p->speed = 0;
    const uint32_t points[] = {200, 400, 800, 1600};
    uint32_t score = 0;
    for (int i = 0; i < 4; ++i) {
        GhostActor* ghost = addGhost(at(8, 5), GhostMode::Frightened);
        ghost->speed = 0;
        ghost->tactic = GhostTactic::InHouse; // stands still on the player
        ghost->blink = 1;
        // Each round starts unfrozen with an empty request list, so each eat's freeze and redraws
        // are seen on their own.
        world.view.requests.clear();
        world.model.frozen = 0;
        world.model.moveActor(ghost, 16, Direction::None);
        // Points double for each ghost in turn (200, 400, 800, 1600), so the running score ends at
        // 3000.
        score += points[i];
        EXPECT_EQ(world.progress.score, score) << i;
        EXPECT_EQ(ghost->mode, GhostMode::Eaten);
        EXPECT_EQ(ghost->speed, GhostActor::kEatenSpeed);
        EXPECT_EQ(ghost->blink, 0);
        // The pop-up parameter packs the player's pixel position: x 96 in the low 16 bits and y 60
        // (row 5) in the high.
        EXPECT_TRUE(world.view.has({RedrawFlags::PointsPopup, 96u | 60u << 16}));
        EXPECT_TRUE(world.view.has({RedrawFlags::Score, 0}));
        EXPECT_EQ(world.model.frozen, 1);
    }
    EXPECT_EQ(world.model.ghostsEaten, 4);
    EXPECT_EQ(world.sound.count(GameModel::kSoundGhostEaten), 4);
}

TEST_F(GameModelMoves, TouchingEyesDoesNothingAndANormalGhostCatchesThePlayer) {
    playerAt(96.0f, Direction::Left);
    world.model.frozen = 0;
    GhostActor* eyes = addGhost(at(8, 5), GhostMode::Eaten);
    eyes->speed = 0;
    // The eyes' target is their own cell. Touching the player leaves playerCaught and frozen at 0.
    eyes->target = at(8, 5);
    world.model.moveActor(eyes, 16, Direction::None);
    EXPECT_EQ(world.model.playerCaught, 0);
    EXPECT_EQ(world.model.frozen, 0);

    // A normal housed ghost on the same cell catches the player, which freezes the model and
    // scores nothing.
    GhostActor* ghost = addGhost(at(8, 5), GhostMode::Normal);
    ghost->tactic = GhostTactic::InHouse;
    world.model.moveActor(ghost, 16, Direction::None);
    EXPECT_EQ(world.model.playerCaught, 1);
    EXPECT_EQ(world.model.frozen, 1);
    EXPECT_EQ(world.progress.score, 0u);
}

TEST_F(GameModelMoves, AnEatenBonusItemScoresAndIsGoneBeforeItsMoveEnds) {
    // The bonus cell and the player's pixel 108 are both cell 9 on row 5, so the item touches the
    // player during its own move.
    world.model.maze.bonusCell = at(9, 5);
    playerAt(108.0f, Direction::Left);
    world.model.spawnBonus();
    int32_t last = world.model.actors.count() - 1;
    world.model.moveActor(world.model.actorAt(last), 16, Direction::None);
    // The item leaves the list during its own move, so the count drops back to its value before
    // the spawn; bonusActive stays 1.
    EXPECT_EQ(world.model.actors.count(), last);
    EXPECT_EQ(world.progress.score, world.model.bonusPoints);
    EXPECT_EQ(world.model.bonusesEaten, 1);
    EXPECT_EQ(world.model.bonusActive, 1);
    EXPECT_EQ(world.sound.count(GameModel::kSoundBonus), 1);
}

// --- Ghost decisions ---

TEST_F(GameModelMoves, AChaserWhosePlayerCannotBeReachedRoamsWithoutStoringItsAim) {
    // The player is walled in at (2, 2).
    world.useRows(openRows({{2, 2, 'P'}, {1, 2, 'X'}, {3, 2, 'X'}, {2, 1, 'X'}, {2, 3, 'X'}, {15, 15, 'G'}}));
    // The chaser cannot reach the walled-in player, so ghostDecide turns it to Roam. Its target
    // stays at its starting cell (15, 15), yet it still picks a direction.
    GhostActor* ghost = world.ghost(0);
    ghost->tactic = GhostTactic::Chase;
    world.model.ghostDecide(ghost);
    EXPECT_EQ(ghost->tactic, GhostTactic::Roam);
    EXPECT_EQ(ghost->target, at(15, 15));
    EXPECT_NE(ghost->direction(), Direction::None);
}

TEST_F(GameModelMoves, AReachableChaserHeadsForThePlayer) {
    GhostActor* ghost = addGhost(at(10, 9), GhostMode::Normal);
    ghost->tactic = GhostTactic::Chase;
    playerAt(120.0f, Direction::Left); // (10, 5): straight up from the ghost
    // With a path open, the ghost keeps Chase and steps Up toward row 5.
    world.model.ghostDecide(ghost);
    EXPECT_EQ(ghost->tactic, GhostTactic::Chase);
    EXPECT_EQ(ghost->direction(), Direction::Up);
}

TEST_F(GameModelMoves, EatenEyesRunToTheirRandomCellThenHomeAndTurnNormalThere) {
    CellPoint home = world.model.maze.ghostHome;
    GhostActor* ghost = addGhost(at(3, 12), GhostMode::Eaten);
    ghost->speed = GhostActor::kEatenSpeed;
    ghost->target = at(3, 12);
    // Eyes standing on their own target get the ghost home as the next target and stay eaten.
    world.model.ghostDecide(ghost);
    EXPECT_EQ(ghost->target, home);
    EXPECT_EQ(ghost->mode, GhostMode::Eaten);
    EXPECT_NE(ghost->direction(), Direction::None);

    ghost->placeAtCell(home);
    ghost->mode = GhostMode::Eaten;
    ghost->target = home;
    ghost->tactic = GhostTactic::Chase;
    // On home with home as its target, the ghost ends its eaten state: speed goes back to 30 and
    // the Chase tactic is kept.
    world.model.ghostDecide(ghost);
    EXPECT_EQ(ghost->mode, GhostMode::Normal);
    EXPECT_EQ(ghost->speed, 30);
    EXPECT_EQ(ghost->tactic, GhostTactic::Chase);
}

TEST_F(GameModelMoves, EyesWalkedHomeByTheMovesBecomeANormalGhost) {
    CellPoint home = world.model.maze.ghostHome;
    GhostActor* ghost = addGhost(at(home.x + 4, home.y), GhostMode::Eaten);
    ghost->speed = GhostActor::kEatenSpeed;
    ghost->target = at(home.x + 4, home.y);
    // The loop stops as soon as the ghost is no longer eaten, so the cell checked below is where
    // that change happened.
    for (int i = 0; i < 40 && ghost->mode == GhostMode::Eaten; ++i)
        world.model.moveActor(ghost, 50, Direction::None);
    EXPECT_EQ(ghost->mode, GhostMode::Normal);
    EXPECT_EQ(ghost->currentCell(), home);
}

TEST_F(GameModelMoves, AHousedGhostWaitsUntilItsReleaseAndStillStandsAtThatDecision) {
    GhostActor* ghost = addGhost(at(15, 15), GhostMode::Normal);
    ghost->tactic = GhostTactic::InHouse;
    // With clock equal to nextRelease the ghost is not yet let out; release needs the clock to
    // pass it.
    world.model.clock = 1000;
    world.model.nextRelease = 1000;
    world.model.moveActor(ghost, 16, Direction::None);
    EXPECT_EQ(ghost->tactic, GhostTactic::InHouse);
    EXPECT_EQ(ghost->direction(), Direction::None);
    EXPECT_EQ(ghost->axisPos(), 180.0f);

    // At 1001 the release sets Roam and schedules the next release one interval later. This move
    // spends no pixels, so 180 is still cell 15.
    world.model.clock = 1001;
    world.model.moveActor(ghost, 16, Direction::None);
    EXPECT_EQ(ghost->tactic, GhostTactic::Roam);
    EXPECT_EQ(world.model.nextRelease, 1001 + world.model.releaseInterval);
    EXPECT_EQ(ghost->direction(), Direction::None);
    EXPECT_EQ(ghost->axisPos(), 180.0f);

    // Only the following move gives the released ghost a direction.
    world.model.moveActor(ghost, 16, Direction::None);
    EXPECT_NE(ghost->direction(), Direction::None);
}

TEST_F(GameModelMoves, AFrightenedChaserKeepsToItsStoredTargetThenRoams) {
    GhostActor* ghost = addGhost(at(12, 12), GhostMode::Frightened);
    ghost->tactic = GhostTactic::Chase;
    ghost->target = at(12, 14);
    // With a target two cells below, the frightened chaser moves Down and keeps Chase. Once the
    // target is its own cell, it roams and keeps that target.
    world.model.ghostDecide(ghost);
    EXPECT_EQ(ghost->direction(), Direction::Down);
    EXPECT_EQ(ghost->tactic, GhostTactic::Chase);

    ghost->target = at(12, 12);
    world.model.ghostDecide(ghost);
    EXPECT_EQ(ghost->tactic, GhostTactic::Roam);
    EXPECT_EQ(ghost->target, at(12, 12));
}

// --- The death spin ---

TEST_F(GameModelMoves, TheDeathSpinTurnsEvery108MsAtMostOncePerTickAndEndsAfter1300) {
    // Death starts at 600, so 108 ms later is 708, and a move at clock 708 does not turn the
    // player yet.
    world.model.clock = 600;
    world.model.startDeath();
    PlayerActor* p = player();
    p->setDirection(Direction::Left);
    // The spin reads the clock of the previous tick.
    world.model.clock = 708;
    world.model.moveActor(p, 16, Direction::None);
    EXPECT_EQ(p->dyingFrame(), 0);
    world.model.clock = 709;
    // Two moves at clock 709 give exactly one turn, Left to Up, and nextSpin becomes 709 + 108 =
    // 817.
    world.model.moveActor(p, 16, Direction::None);
    world.model.moveActor(p, 16, Direction::None);
    EXPECT_EQ(p->dyingFrame(), 1);
    EXPECT_EQ(p->direction(), Direction::Up);
    EXPECT_EQ(world.model.nextSpin, 817u);

    // The spin lasts 1300 ms from 600. At 1900 the player is still dying with 3 lives; at 1901 the
    // spin finishes.
    world.model.clock = 1900;
    world.model.moveActor(p, 16, Direction::None);
    EXPECT_EQ(world.model.dying, 1);
    EXPECT_EQ(world.progress.lives, 3);
    world.model.clock = 1901;
    world.model.moveActor(p, 16, Direction::None); // p is deleted here: not touched again
    EXPECT_EQ(world.model.dying, 0);
    EXPECT_EQ(world.progress.lives, 2);
    // The finish gives a fresh player among five new actors, redraws everything, and freezes until
    // 1901 + 500 = 2401.
    EXPECT_NE(world.player(), nullptr);
    EXPECT_EQ(world.player()->dyingFrame(), 0);
    EXPECT_EQ(world.model.actors.count(), 5);
    EXPECT_TRUE(world.view.has({RedrawFlags::All, 0}));
    EXPECT_EQ(world.model.frozen, 1);
    EXPECT_EQ(world.model.freezeEnd, 2401u);
}

TEST_F(GameModelMoves, AnImmortalPlayerKeepsItsLives) {
    // With m_iImmortal set, finishDeath keeps all 3 lives and leaves five actors.
    world.settings.m_iImmortal = 1;
    world.model.startDeath();
    world.model.clock = 5000;
    world.model.finishDeath();
    EXPECT_EQ(world.progress.lives, 3);
    EXPECT_EQ(world.model.actors.count(), 5);
}

TEST_F(GameModelMoves, TheLastLifeLostEndsTheGameWithTheActorsWhereTheyWere) {
    // With one life left, finishDeath takes it and ends the level uncleared. The same player stays
    // at pixel 30 instead of new actors being spawned.
    world.progress.lives = 1;
    PlayerActor* p = playerAt(30.0f, Direction::Left);
    world.model.startDeath();
    world.model.finishDeath();
    EXPECT_EQ(world.progress.lives, 0);
    EXPECT_EQ(world.model.levelOver, 1);
    EXPECT_EQ(world.progress.levelCleared, 0);
    EXPECT_EQ(world.player(), p);
    EXPECT_EQ(p->axisPos(), 30.0f);
    EXPECT_TRUE(world.view.has({RedrawFlags::All, 0}));
}
