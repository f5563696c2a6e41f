// Moving the actors by elapsed time, their decisions at cell boundaries, their collisions with the
// player, and the death spin.

#include "data/Settings.h"
#include "game/BonusActor.h"
#include "game/GameModel.h"
#include "game/GhostActor.h"
#include "game/MazeGeometry.h"
#include "game/PlayerActor.h"
#include "game/RedrawFlags.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

constexpr float kMaxStep = 12.0f;
// An actor never crosses a whole cell in one tick, so no boundary is skipped.
constexpr float kCappedStep = 11.999f;
// A moving actor always moves a little, even in a tick of no time.
constexpr float kMinStep = 0.001f;
constexpr float kMinAnimationStep = 0.03f;
constexpr float kCellSizeF = 12.0f;

constexpr int32_t kTouchDistance = 10;

constexpr uint32_t kDeathSpinTime = 1300;

// Points for the first to fourth ghost eaten under one energizer.
constexpr uint32_t kGhostPoints[] = {200, 400, 800, 1600};

Direction quarterTurnClockwise(Direction direction) {
    switch (direction) {
    case Direction::Left:
        return Direction::Up;
    case Direction::Up:
        return Direction::Right;
    case Direction::Right:
        return Direction::Down;
    case Direction::Down:
        return Direction::Left;
    default:
        return direction;
    }
}

bool isWholeNumber(float position) {
    double whole = 0.0;
    return std::modf(static_cast<double>(position), &whole) == 0.0;
}

} // namespace

int32_t GameModel::directionSign(Direction direction) {
    switch (direction) {
    case Direction::Left:
    case Direction::Up:
        return -1;
    case Direction::None:
        return 0;
    default:
        return 1;
    }
}

void GameModel::moveActor(Actor* actor, uint32_t elapsed, Direction request) {
    // Once the game is over the rules have stopped: nobody moves and nobody is caught again.
    if (!actor || levelOver)
        return;
    if (dying) {
        runDeathSpin();
        return;
    }
    float step =
        static_cast<float>(actor->speed) / static_cast<float>(speedDivisor()) * static_cast<float>(elapsed);
    if (step > kMaxStep)
        step = kCappedStep;
    else if (step == 0.0f && actor->direction() != Direction::None)
        step = kMinStep;

    float animationStep = stepActor(actor, step, request);
    requestActorRedraw(actor);

    if (actor->kind() != ActorKind::Player && collide(actor, findPlayer())) {
        if (actor->kind() == ActorKind::Bonus) {
            // The item is deleted here; nothing more is done with it.
            eatBonus();
            return;
        }
        auto* ghost = static_cast<GhostActor*>(actor);
        if (ghost->mode == GhostMode::Frightened) {
            eatGhost(ghost);
        } else if (ghost->mode == GhostMode::Normal) {
            playerCaught = 1;
            freeze();
        }
    }

    if (animationStep == 0.0f)
        animationStep = kMinAnimationStep;
    actor->advanceAnimation(animationStep);
}

float GameModel::stepActor(Actor* actor, float step, Direction request) {
    int32_t sign = directionSign(actor->direction());
    if (!actor->wouldChangeCell(step) && !isWholeNumber(actor->axisPos())) {
        actor->setAxisPosition(actor->axisPos() + static_cast<float>(sign) * step);
        return step;
    }

    // A boundary: stop on it, decide there, and spend the rest of the step in the chosen way.
    Direction oldDirection = actor->direction();
    float oldPosition = actor->axisPos();
    float position = static_cast<float>(sign) * step + oldPosition;
    // Truncation toward zero, not flooring: a step past the left or top edge decides on cell 1.
    int32_t cellIndex = truncateToInt(position) / kCellSize;
    if (sign < 0)
        ++cellIndex;
    float boundary = static_cast<float>(cellIndex) * kCellSizeF;
    float rest = std::fabs(position - boundary);
    actor->setAxisPosition(boundary);
    decide(actor, request);
    if (oldDirection == Direction::None && actor->direction() == Direction::None)
        actor->setAxisPosition(oldPosition);
    else if (maze.canMove(actor->currentCell(), actor->direction()))
        actor->setAxisPosition(actor->axisPos() +
                               static_cast<float>(directionSign(actor->direction())) * rest);
    return rest;
}

void GameModel::decide(Actor* actor, Direction request) {
    switch (actor->kind()) {
    case ActorKind::Player:
        playerTurn(actor, request);
        break;
    case ActorKind::Ghost:
        ghostDecide(static_cast<GhostActor*>(actor));
        break;
    case ActorKind::Bonus:
        bonusDecide(actor);
        break;
    }
}

void GameModel::playerTurn(Actor* actor, Direction request) {
    Direction wanted = request == Direction::None ? actor->direction() : request;
    // Blocked: keep pressing the way it goes until a turn opens.
    if (maze.canMove(actor->currentCell(), wanted))
        actor->setDirection(wanted);
}

void GameModel::ghostDecide(GhostActor* ghost) {
    CellPoint here = ghost->currentCell();
    CellPoint aim{};
    if (ghost->mode == GhostMode::Eaten) {
        // The eyes run to the random cell chosen when eaten, then home, and turn normal there.
        if (here == ghost->target)
            ghost->target = maze.ghostHome;
        if (here == maze.ghostHome)
            ghost->makeNormal();
        aim = ghost->target;
    } else if (ghost->tactic == GhostTactic::Roam) {
        if (here == ghost->target || maze.kindAt(ghost->target) == CellKind::Wall)
            ghost->target = maze.randomReachableCell(here);
        aim = ghost->target;
    } else if (ghost->tactic == GhostTactic::Chase && ghost->mode == GhostMode::Frightened) {
        // A frightened chaser does not flee: it keeps to its stored target, then roams.
        aim = ghost->target;
        if (here == ghost->target) {
            aim = maze.randomReachableCell(here);
            ghost->tactic = GhostTactic::Roam;
        }
    } else if (ghost->tactic == GhostTactic::Chase) {
        PlayerActor* player = findPlayer();
        if (player)
            aim = player->currentCell();
        if (!player || !maze.isReachable(here, aim)) {
            aim = maze.randomReachableCell(here);
            ghost->tactic = GhostTactic::Roam;
        }
    } else if (ghost->tactic == GhostTactic::InHouse) {
        // Released, it still waits out this decision and roams from the next one.
        aim = here;
        if (clock > nextRelease) {
            ghost->tactic = GhostTactic::Roam;
            nextRelease = clock + releaseInterval;
        }
    }
    ghost->setDirection(maze.firstStepDirection(here, aim));
}

void GameModel::bonusDecide(Actor*) {}

bool GameModel::collide(const Actor* a, const Actor* b) const {
    if (!a || !b)
        return false;
    // No wrap here: actors on the two sides of a tunnel do not touch.
    return std::abs(a->pixelX() - b->pixelX()) < kTouchDistance &&
           std::abs(a->pixelY() - b->pixelY()) < kTouchDistance;
}

void GameModel::eatGhost(GhostActor* ghost) {
    playSound(kSoundGhostEaten);
    ghost->speed = GhostActor::kEatenSpeed;
    ghost->mode = GhostMode::Eaten;
    ghost->target = maze.randomReachableCell(ghost->currentCell());
    ++ghostsEaten;
    if (progress && ghostsEaten >= 1 && ghostsEaten <= std::size(kGhostPoints))
        progress->score += kGhostPoints[ghostsEaten - 1];
    ghost->blink = 0;
    uint32_t popup =
        (static_cast<uint32_t>(ghost->pixelX()) & 0xFFFF) | static_cast<uint32_t>(ghost->pixelY()) << 16;
    requestRedraw(RedrawFlags::PointsPopup, popup);
    requestRedraw(RedrawFlags::Score, 0);
    freeze();
}

void GameModel::eatBonus() {
    playSound(kSoundBonus);
    if (progress)
        progress->score += bonusPoints;
    requestRedraw(RedrawFlags::Score, 0);
    freeze();
    removeBonus();
    ++bonusesEaten;
}

void GameModel::runDeathSpin() {
    playerCaught = 0;
    if (clock > deathStart + kDeathSpinTime) {
        // The actors may be placed anew: nothing of the old ones is touched after this.
        finishDeath();
        return;
    }
    PlayerActor* player = findPlayer();
    if (!player)
        return;
    if (clock > nextSpin) {
        player->setDyingFrame(PlayerActor::kNextDyingFrame);
        player->setDirection(quarterTurnClockwise(player->direction()));
        nextSpin = clock + kSpinInterval;
    }
    requestActorRedraw(player);
}

void GameModel::finishDeath() {
    Settings* current = settings();
    if (progress && current && !current->m_iImmortal && progress->lives > 0)
        --progress->lives;
    if (!progress || progress->lives != 0) {
        spawnActors();
        playerCaught = 0;
    } else {
        levelOver = 1;
        progress->levelCleared = 0;
    }
    dying = 0;
    requestRedraw(RedrawFlags::All, 0);
    freeze();
}
