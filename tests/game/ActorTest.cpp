/*
 * Checks the behaviour PlayerActor, GhostActor and BonusActor share through Actor, and the
 * pictures each kind shows. An actor sits on a locked row or a locked column and keeps one
 * free-axis position in pixels. Turning swaps which one is locked, and the tests trace cells,
 * wrap-around and cell changes through that position. Cells are 12 pixels, so cell (10, 9) is
 * pixel (120, 108), and the position wraps at 240 across and at 228 down. The helpers call
 * placeAtCell, then setDirection, then setAxisPosition, in that order, because placing and turning
 * each reset the position.
 */
#include "game/Actor.h"
#include "game/BonusActor.h"
#include "game/GhostActor.h"
#include "game/PlayerActor.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

// Narrows both coordinates to uint8_t, so the cases can be written with plain ints.
CellPoint at(int x, int y) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
}

// An actor on row `row` at pixel x `position`, or on column `column` at pixel y `position`.
PlayerActor onRow(int row, float position) {
    // placeAtCell locks the row and resets the position, so the x position has to be set after it.
    PlayerActor actor;
    actor.placeAtCell(at(0, row));
    actor.setAxisPosition(position);
    return actor;
}

PlayerActor onColumn(int column, float position) {
    PlayerActor actor;
    // Placing on row 0 and turning Up locks the column; the turn replaces the axis position, so
    // the y position is set last.
    actor.placeAtCell(at(column, 0));
    actor.setDirection(Direction::Up);
    actor.setAxisPosition(position);
    return actor;
}

// The free-axis tests run on row 9 or on column 10.
PlayerActor onLine(bool vertical, float position) {
    return vertical ? onColumn(10, position) : onRow(9, position);
}

// Brings the walk frame to 1 with steps that flip it on the second call.
void toWalkFrame1(Actor& actor) {
    // Two steps of 4 pixels: the first leaves frame 0 and the second flips it. A failing ASSERT_EQ
    // here returns only from this helper.
    actor.advanceAnimation(4.0f);
    actor.advanceAnimation(4.0f);
    ASSERT_EQ(actor.animFrame(), 1);
}

} // namespace

// --- Construction and placement ---

TEST(ActorPlacement, AGhostPlacedOnACellStandsOnItsRowFacingLeftAndTargetsIt) {
    GhostActor ghost;
    ghost.placeAtCell(at(10, 9));

    // Placement targets the cell, locks row 9 and takes the column's pixel, 10 * 12 = 120, as the
    // position; y is 9 * 12 = 108.
    EXPECT_EQ(ghost.target, at(10, 9));
    EXPECT_EQ(ghost.lockedRow(), 9);
    EXPECT_EQ(ghost.lockedColumn(), Actor::kNotLocked);
    EXPECT_FLOAT_EQ(ghost.axisPos(), 120.0f);
    EXPECT_EQ(ghost.direction(), Direction::Left);
    EXPECT_EQ(ghost.pixelX(), 120);
    EXPECT_EQ(ghost.pixelY(), 108);
    EXPECT_EQ(ghost.currentCell(), at(10, 9));
}

TEST(ActorPlacement, ABonusItemRemembersItsPlacementCell) {
    BonusActor bonus;
    bonus.placeAtCell(at(9, 11));

    // startCell keeps the placement cell; the pixels are 9 * 12 = 108 and 11 * 12 = 132.
    EXPECT_EQ(bonus.startCell, at(9, 11));
    EXPECT_EQ(bonus.pixelX(), 108);
    EXPECT_EQ(bonus.pixelY(), 132);
}

TEST(ActorPlacement, PlacementFacesLeftEvenAfterMovingVertically) {
    // The player starts on column 4 going up; placing re-locks the row at 2, faces Left and takes
    // 7 * 12 = 84 as the position.
    PlayerActor player = onColumn(4, 30.0f);
    player.placeAtCell(at(7, 2));

    EXPECT_EQ(player.direction(), Direction::Left);
    EXPECT_EQ(player.lockedRow(), 2);
    EXPECT_EQ(player.lockedColumn(), Actor::kNotLocked);
    EXPECT_FLOAT_EQ(player.axisPos(), 84.0f);
}

TEST(ActorPlacement, NewActorsStartStillAtSpeed30WithTheirKindAndDefaults) {
    PlayerActor player;
    GhostActor ghost;
    BonusActor bonus;

    EXPECT_EQ(player.kind(), ActorKind::Player);
    EXPECT_EQ(ghost.kind(), ActorKind::Ghost);
    EXPECT_EQ(bonus.kind(), ActorKind::Bonus);
    // Base defaults, read through const Actor pointers so that all three kinds are checked alike.
    for (const Actor* actor : {static_cast<const Actor*>(&player), static_cast<const Actor*>(&ghost),
                               static_cast<const Actor*>(&bonus)}) {
        EXPECT_EQ(actor->direction(), Direction::None);
        EXPECT_EQ(actor->speed, 30);
        EXPECT_EQ(actor->animFrame(), 0);
    }
    EXPECT_EQ(player.energized, 0);
    EXPECT_EQ(player.dyingFrame(), 0);
    EXPECT_EQ(ghost.mode, GhostMode::Normal);
    EXPECT_EQ(ghost.tactic, GhostTactic::Roam);
    EXPECT_EQ(ghost.blink, 0);
}

namespace {

// A figure of the given kind that notes its own destruction, which a non-virtual ~Actor would skip.
template <typename Kind> class DestructionProbe : public Kind {
public:
    explicit DestructionProbe(bool& destroyed) : destroyed_(destroyed) {}
    // Deliberately without override: the test must still build, and fail, if ~Actor stops being virtual.
    ~DestructionProbe() { destroyed_ = true; }

private:
    bool& destroyed_;
};

} // namespace

TEST(ActorPlacement, EveryKindIsDeletedThroughAPointerToActor) {
    // The game model keeps and deletes its figures as plain actors.
    bool destroyed[3] = {};
    // Each probe is held as unique_ptr<Actor>, so reset deletes it through the base type.
    std::unique_ptr<Actor> actors[] = {std::make_unique<DestructionProbe<PlayerActor>>(destroyed[0]),
                                       std::make_unique<DestructionProbe<GhostActor>>(destroyed[1]),
                                       std::make_unique<DestructionProbe<BonusActor>>(destroyed[2])};
    for (size_t i = 0; i < std::size(actors); ++i) {
        actors[i]->placeAtCell(at(3, 4));
        actors[i].reset();
        EXPECT_TRUE(destroyed[i]) << "kind " << i;
    }
}

// --- Turning ---

TEST(ActorTurning, TurningUpLocksTheColumnAndTurningBackLeftLocksTheRowAgain) {
    GhostActor ghost;
    ghost.placeAtCell(at(10, 9));

    // Turning up locks column 120 / 12 = 10 and takes row 9's pixel, 108, as the position; pixel x
    // and y stay the same.
    ghost.setDirection(Direction::Up);
    EXPECT_EQ(ghost.lockedColumn(), 10);
    EXPECT_EQ(ghost.lockedRow(), Actor::kNotLocked);
    EXPECT_FLOAT_EQ(ghost.axisPos(), 108.0f);
    EXPECT_EQ(ghost.pixelX(), 120);
    EXPECT_EQ(ghost.pixelY(), 108);

    // Turning back recovers row 108 / 12 = 9 and position 10 * 12 = 120.
    ghost.setDirection(Direction::Left);
    EXPECT_EQ(ghost.lockedRow(), 9);
    EXPECT_EQ(ghost.lockedColumn(), Actor::kNotLocked);
    EXPECT_FLOAT_EQ(ghost.axisPos(), 120.0f);
    EXPECT_EQ(ghost.direction(), Direction::Left);
}

TEST(ActorTurning, ATurnMidCellSnapsToTheCellTheTruncatedPositionGives) {
    // 131.9 truncates to 131, and 131 / 12 = 10.9 gives column 10, not the nearer 11; the position
    // becomes row 9's 108.
    PlayerActor player = onRow(9, 131.9f);
    player.setDirection(Direction::Down);

    EXPECT_EQ(player.lockedColumn(), 10);
    EXPECT_FLOAT_EQ(player.axisPos(), 108.0f);

    // Now on column 10: 35.5 gives row 35 / 12 = 2 and position 10 * 12 = 120.
    player.setAxisPosition(35.5f);
    player.setDirection(Direction::Right);
    EXPECT_EQ(player.lockedRow(), 2);
    EXPECT_FLOAT_EQ(player.axisPos(), 120.0f);
}

struct SameAxisTurn {
    Direction from;
    Direction to;
};

class ActorSameAxisTurn : public testing::TestWithParam<SameAxisTurn> {};

TEST_P(ActorSameAxisTurn, ChangesOnlyTheDirection) {
    const SameAxisTurn& turn = GetParam();
    // Up and Down start on a column so that from and to lie on the same axis; onColumn already
    // faces Up.
    PlayerActor player = onRow(9, 125.5f);
    if (turn.from == Direction::Up || turn.from == Direction::Down)
        player = onColumn(10, 113.5f);
    player.setDirection(turn.from);
    // Lock and position before the turn, to compare after it.
    int32_t column = player.lockedColumn();
    int32_t row = player.lockedRow();
    float position = player.axisPos();

    player.setDirection(turn.to);

    EXPECT_EQ(player.direction(), turn.to);
    EXPECT_EQ(player.lockedColumn(), column);
    EXPECT_EQ(player.lockedRow(), row);
    EXPECT_FLOAT_EQ(player.axisPos(), position);
}

// Reversals and stopping: a turn to None also keeps both locks and the position.
INSTANTIATE_TEST_SUITE_P(Reversals, ActorSameAxisTurn,
                         testing::Values(SameAxisTurn{Direction::Left, Direction::Right},
                                         SameAxisTurn{Direction::Right, Direction::Left},
                                         SameAxisTurn{Direction::Up, Direction::Down},
                                         SameAxisTurn{Direction::Down, Direction::Up},
                                         SameAxisTurn{Direction::Left, Direction::None},
                                         SameAxisTurn{Direction::Up, Direction::None}));

// --- Wrap-around ---

struct WrapCase {
    bool vertical;
    float given;
    float stored;
};

class ActorWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(ActorWrap, SetAxisPositionWrapsOnceIntoTheMaze) {
    const WrapCase& wrap = GetParam();
    PlayerActor player = onLine(wrap.vertical, 0.0f);

    player.setAxisPosition(wrap.given);

    EXPECT_FLOAT_EQ(player.axisPos(), wrap.stored);
}

// A given position is wrapped by adding or taking one span: 240 across, so -0.5 becomes 239.5 and
// 240.5 becomes 0.5; 228 down, so -1 becomes 227 and 230 becomes 2. Exactly 0, 240 and 228 stay as
// given.
INSTANTIATE_TEST_SUITE_P(Tunnels, ActorWrap,
                         testing::Values(WrapCase{false, -0.5f, 239.5f}, WrapCase{false, 240.5f, 0.5f},
                                         WrapCase{false, 240.0f, 240.0f}, WrapCase{false, 0.0f, 0.0f},
                                         WrapCase{false, 230.0f, 230.0f}, WrapCase{true, -1.0f, 227.0f},
                                         WrapCase{true, 228.5f, 0.5f}, WrapCase{true, 228.0f, 228.0f},
                                         WrapCase{true, 230.0f, 2.0f}));

// --- Cell changes ---

struct CellChangeCase {
    bool vertical;
    float position;
    Direction direction;
    float step;
    bool changes;
};

class ActorCellChange : public testing::TestWithParam<CellChangeCase> {};

TEST_P(ActorCellChange, WouldChangeCellComparesTheCellOfTheWrappedNextPosition) {
    const CellChangeCase& c = GetParam();
    PlayerActor player = onLine(c.vertical, c.position);
    // The direction lies on the line's own axis, so the turn keeps the position the ASSERT checks.
    player.setDirection(c.direction);
    ASSERT_FLOAT_EQ(player.axisPos(), c.position);

    EXPECT_EQ(player.wouldChangeCell(c.step), c.changes);
}

// Cells here are the truncated position / 12: 12 is cell 1 but 11.999 is cell 0, so a 0.001 step
// changes cell. 0.5 going left by 1 reaches -0.5, wrapped to 239.5 in column 19; 227 going down by
// 2 reaches 229, wrapped to 1 in row 0. Standing still, 5 and 0 share cell 0, but 13 is in cell 1.
INSTANTIATE_TEST_SUITE_P(Steps, ActorCellChange,
                         testing::Values(
                             // Leaving the left edge lands in the last column.
                             CellChangeCase{false, 0.5f, Direction::Left, 1.0f, true},
                             CellChangeCase{false, 1.5f, Direction::Left, 1.0f, false},
                             CellChangeCase{false, 12.0f, Direction::Left, 0.001f, true},
                             CellChangeCase{false, 11.0f, Direction::Right, 0.5f, false},
                             CellChangeCase{false, 11.5f, Direction::Right, 0.5f, true},
                             CellChangeCase{false, 239.5f, Direction::Right, 1.0f, true},
                             // Horizontally the maze is 240 wide, so 237 stays in column 19.
                             CellChangeCase{false, 235.0f, Direction::Right, 2.0f, false},
                             CellChangeCase{true, 0.5f, Direction::Up, 1.0f, true},
                             CellChangeCase{true, 227.0f, Direction::Down, 2.0f, true},
                             CellChangeCase{true, 217.0f, Direction::Down, 2.0f, false},
                             // Standing still counts as position 0.
                             CellChangeCase{false, 5.0f, Direction::None, 1.0f, false},
                             CellChangeCase{false, 13.0f, Direction::None, 0.0f, true}));

// --- Current cell ---

struct CurrentCellCase {
    bool vertical;
    float position;
    CellPoint cell;
};

class ActorCurrentCell : public testing::TestWithParam<CurrentCellCase> {};

TEST_P(ActorCurrentCell, IsTheNearestCellWithHalfACellGoingUp) {
    const CurrentCellCase& c = GetParam();
    PlayerActor player = onLine(c.vertical, c.position);

    EXPECT_EQ(player.currentCell(), c.cell);
}

// The cell goes up at each half cell, 6, 18 and so on: 5.9 is column 0, 6.0 column 1 and 239
// column 20; down, 113.9 is row 9 and 227 row 19.
INSTANTIATE_TEST_SUITE_P(
    Positions, ActorCurrentCell,
    testing::Values(CurrentCellCase{false, 5.9f, at(0, 9)}, CurrentCellCase{false, 6.0f, at(1, 9)},
                    CurrentCellCase{false, 0.0f, at(0, 9)}, CurrentCellCase{false, 17.9f, at(1, 9)},
                    CurrentCellCase{false, 18.0f, at(2, 9)},
                    // The right edge reads as the column past the last.
                    CurrentCellCase{false, 239.0f, at(20, 9)}, CurrentCellCase{true, 113.9f, at(10, 9)},
                    CurrentCellCase{true, 227.0f, at(10, 19)}));

// --- Walk animation ---

TEST(ActorAnimation, TheWalkFrameFlipsOnTheFifthStepOfOnePixel) {
    PlayerActor player;
    player.placeAtCell(at(10, 9));
    // Facing left at frame 0 the player shows 104, and four one-pixel steps leave it there.
    for (int call = 1; call <= 4; ++call)
        EXPECT_FALSE(player.advanceAnimation(1.0f)) << "call " << call;
    EXPECT_EQ(player.spriteId(), 104);

    // The fifth step flips to frame 1, whose left picture is 103.
    EXPECT_TRUE(player.advanceAnimation(1.0f));
    EXPECT_EQ(player.animFrame(), 1);
    EXPECT_EQ(player.spriteId(), 103);

    // The flip resets the distance: the way back takes five calls again.
    for (int call = 1; call <= 4; ++call)
        EXPECT_FALSE(player.advanceAnimation(1.0f)) << "call " << call;
    EXPECT_TRUE(player.advanceAnimation(1.0f));
    EXPECT_EQ(player.animFrame(), 0);
}

TEST(ActorAnimation, ExactlyThreePixelsDoNotYetFlipTheFrame) {
    PlayerActor player;
    // Distances add up across calls: 3.0 and 3.03 do not flip the frame, but 3.06 does.
    EXPECT_FALSE(player.advanceAnimation(3.0f));
    EXPECT_FALSE(player.advanceAnimation(0.03f));
    EXPECT_TRUE(player.advanceAnimation(0.03f));
}

// --- Player pictures ---

struct PlayerPictureCase {
    Direction direction;
    uint16_t frame0;
    uint16_t frame1;
};

class PlayerPicture : public testing::TestWithParam<PlayerPictureCase> {};

TEST_P(PlayerPicture, ShowsTheWalkPictureOfItsDirectionAndFrame) {
    const PlayerPictureCase& c = GetParam();
    PlayerActor player;
    player.placeAtCell(at(10, 9));
    // The direction is set after placement, which faces left; with None the picture is 0.
    player.setDirection(c.direction);
    EXPECT_EQ(player.spriteId(), c.frame0);

    toWalkFrame1(player);
    EXPECT_EQ(player.spriteId(), c.frame1);
}

// Each direction has a picture for frame 0 and one for frame 1; None has 0 for both.
INSTANTIATE_TEST_SUITE_P(Directions, PlayerPicture,
                         testing::Values(PlayerPictureCase{Direction::Left, 104, 103},
                                         PlayerPictureCase{Direction::Right, 106, 105},
                                         PlayerPictureCase{Direction::Up, 110, 109},
                                         PlayerPictureCase{Direction::Down, 108, 107},
                                         PlayerPictureCase{Direction::None, 0, 0}));

TEST(PlayerDying, StepsThroughTheEightDyingPicturesAndStartsAgain) {
    PlayerActor player;
    player.placeAtCell(at(10, 9));
    // kNextDyingFrame steps the frame from 0 to 1 and on; frames 1 to 8 show 114 + frame, which is
    // 115 to 122.
    for (uint16_t expected = 115; expected <= 122; ++expected) {
        player.setDyingFrame(PlayerActor::kNextDyingFrame);
        EXPECT_EQ(player.spriteId(), expected);
    }
    // After frame 8 the next step wraps back to frame 1, not to 0.
    player.setDyingFrame(PlayerActor::kNextDyingFrame);
    EXPECT_EQ(player.dyingFrame(), 1);
    EXPECT_EQ(player.spriteId(), 115);
}

TEST(PlayerDying, TheDyingPictureIgnoresTheWalkFrame) {
    PlayerActor player;
    player.placeAtCell(at(10, 9));
    toWalkFrame1(player);
    // Frame 5 shows 114 + 5 = 119, even at walk frame 1.
    player.setDyingFrame(5);

    EXPECT_EQ(player.spriteId(), 119);
}

TEST(PlayerDying, AnyOtherValueIsStoredAsGiven) {
    PlayerActor player;
    player.placeAtCell(at(10, 9));

    // 9, -1 and 0 are stored as given and fall back to the walk picture: 104 facing left, 106 once
    // turned right.
    player.setDyingFrame(9);
    EXPECT_EQ(player.dyingFrame(), 9);
    EXPECT_EQ(player.spriteId(), 104);
    player.setDyingFrame(-1);
    EXPECT_EQ(player.spriteId(), 104);
    player.setDyingFrame(0);
    EXPECT_EQ(player.spriteId(), 104);
    player.setDirection(Direction::Right);
    EXPECT_EQ(player.spriteId(), 106);
}

// --- Ghost pictures and modes ---

TEST(GhostPicture, ANormalGhostShowsItsOwnWalkPictures) {
    GhostActor ghost;
    // A new ghost shows 400 and 401; setFrameSprite accepts frames 0 and 1 and replaces those
    // pictures.
    EXPECT_EQ(ghost.spriteId(), 400);
    EXPECT_TRUE(ghost.setFrameSprite(402, 0));
    EXPECT_TRUE(ghost.setFrameSprite(403, 1));
    EXPECT_EQ(ghost.spriteId(), 402);

    toWalkFrame1(ghost);
    EXPECT_EQ(ghost.spriteId(), 403);
}

TEST(GhostPicture, AFrameOutsideTheTwoWalkFramesSetsNothing) {
    // Frames 2, 3 and -1 are refused, so the default pair 400 and 401 still shows.
    for (int32_t frame : {2, 3, -1}) {
        GhostActor ghost;
        EXPECT_FALSE(ghost.setFrameSprite(500, frame)) << "frame " << frame;
        EXPECT_EQ(ghost.spriteId(), 400);
        toWalkFrame1(ghost);
        EXPECT_EQ(ghost.spriteId(), 401);
    }
}

struct ModePictureCase {
    GhostMode mode;
    uint8_t blink;
    uint16_t frame0;
    uint16_t frame1;
};

class GhostModePicture : public testing::TestWithParam<ModePictureCase> {};

TEST_P(GhostModePicture, FrightenedAndEatenGhostsShowTheSharedPictures) {
    const ModePictureCase& c = GetParam();
    GhostActor ghost;
    // The ghost's own pair, 406 and 407, shows only in Normal mode, where blink has no effect.
    ghost.setFrameSprite(406, 0);
    ghost.setFrameSprite(407, 1);
    ghost.mode = c.mode;
    ghost.blink = c.blink;
    EXPECT_EQ(ghost.spriteId(), c.frame0);

    toWalkFrame1(ghost);
    EXPECT_EQ(ghost.spriteId(), c.frame1);
}

// Frightened shows 410 then 411, or 412 at frame 1 when blinking; Eaten shows 420 and 421 either
// way.
INSTANTIATE_TEST_SUITE_P(Modes, GhostModePicture,
                         testing::Values(ModePictureCase{GhostMode::Frightened, 0, 410, 411},
                                         ModePictureCase{GhostMode::Frightened, 1, 410, 412},
                                         ModePictureCase{GhostMode::Eaten, 0, 420, 421},
                                         // Eyes never blink.
                                         ModePictureCase{GhostMode::Eaten, 1, 420, 421},
                                         ModePictureCase{GhostMode::Normal, 1, 406, 407}));

TEST(GhostModes, FrightenedSlowsTheGhostAndNormalRestoresItWithoutBlinking) {
    GhostActor ghost;
    // blink is set before each change so that its reset to 0 can be seen; frightened speed is 20,
    // and normal is back at the starting 30.
    ghost.blink = 1;
    ghost.makeFrightened();
    EXPECT_EQ(ghost.mode, GhostMode::Frightened);
    EXPECT_EQ(ghost.speed, 20);
    EXPECT_EQ(ghost.blink, 0);

    ghost.blink = 1;
    ghost.makeNormal();
    EXPECT_EQ(ghost.mode, GhostMode::Normal);
    EXPECT_EQ(ghost.speed, 30);
    EXPECT_EQ(ghost.blink, 0);
}

TEST(GhostModes, ChangingModeKeepsTheTactic) {
    GhostActor ghost;
    // The tactic is a separate field that the mode changes leave alone.
    ghost.tactic = GhostTactic::Chase;
    ghost.makeFrightened();
    ghost.makeNormal();

    EXPECT_EQ(ghost.tactic, GhostTactic::Chase);
}

// --- Bonus pictures ---

TEST(BonusPicture, ShowsThePairTheRulesChose) {
    BonusActor bonus;
    // A new bonus shows 450; like the ghost, it takes a pair for frames 0 and 1 and refuses frame
    // 2.
    EXPECT_EQ(bonus.spriteId(), 450);
    EXPECT_TRUE(bonus.setFrameSprite(462, 0));
    EXPECT_TRUE(bonus.setFrameSprite(463, 1));
    EXPECT_FALSE(bonus.setFrameSprite(500, 2));
    EXPECT_EQ(bonus.spriteId(), 462);

    toWalkFrame1(bonus);
    EXPECT_EQ(bonus.spriteId(), 463);
}
