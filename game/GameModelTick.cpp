// One step of the rules: the moves, eating, and every timed rule, in a fixed order.

#include "data/Settings.h"
#include "game/GameModel.h"
#include "game/GhostActor.h"
#include "game/LevelTable.h"
#include "game/PlayerActor.h"
#include "game/RedrawFlags.h"

namespace {

// With the observer switch on, a level ends as soon as this few dots are left.
constexpr uint16_t kObserverDotsLeft = 170;
constexpr uint32_t kBlinkBeforeEnd = 2500;
constexpr uint32_t kBonusPeriod = 14000;
constexpr uint32_t kBonusScoreStep = 300;
constexpr uint32_t kChaserRotation = 10000;
constexpr uint16_t kLevelClearedResult = 1;

bool sameAxis(Direction a, Direction b) {
    auto horizontal = [](Direction d) { return d == Direction::Left || d == Direction::Right; };
    auto vertical = [](Direction d) { return d == Direction::Up || d == Direction::Down; };
    return (horizontal(a) && horizontal(b)) || (vertical(a) && vertical(b));
}

} // namespace

void GameModel::tick(uint32_t now, Direction request) {
    Settings* current = settings();
    bool observer = current && current->m_iObserver;
    PlayerActor* player = findPlayer();
    if (!player || !progress || levelOver || frozen) {
        if (!frozen)
            return;
        // The freeze stops the rules, not the play time: frozen ticks are not made up.
        uint32_t previous = clock;
        clock = now;
        if (previous > freezeEnd)
            frozen = 0;
        return;
    }

    // A reversal happens at once, even between cells; a turn waits for the next boundary.
    if (sameAxis(player->direction(), request) && maze.canMove(player->currentCell(), request))
        player->setDirection(request);

    if (!dying)
        for (int32_t i = 0; i < actors.count(); ++i)
            redrawAround(actorAt(i));

    // The list may change under the loop: an eaten bonus item goes, and the end of a death spin
    // places every actor anew. The count is read again at every step.
    uint32_t elapsed = now - clock;
    for (int32_t i = 0; i < actors.count(); ++i)
        moveActor(actorAt(i), elapsed, request);

    eatAtPlayer();

    clock = now;
    if (nextRelease == 0)
        nextRelease = now + releaseInterval;

    // A game that ended during the moves has no one left to catch.
    if (playerCaught && !levelOver)
        startDeath();

    if (!levelOver && maze.dotsLeft <= (observer ? kObserverDotsLeft : 0))
        endLevel(current);

    // The player of the moves may be gone: a death spin that ended placed a new one.
    player = findPlayer();
    if (player && player->energized && clock >= frightenedEnd) {
        player->energized = 0;
        forEachGhostNotEaten([](GhostActor* ghost) { ghost->makeNormal(); });
        frightenedEnd = 0;
        ghostsEaten = 0;
    }
    if (player && player->energized && clock >= frightenedEnd - kBlinkBeforeEnd)
        forEachGhostNotEaten([](GhostActor* ghost) { ghost->blink = 1; });

    if (progress->score >= nextBonusScore && !bonusActive && bonusesEaten < bonusesPerLevel) {
        spawnBonus();
        bonusExpiry = clock + kBonusPeriod;
    }
    if (clock > bonusExpiry && bonusActive) {
        removeBonus();
        bonusActive = 0;
        nextBonusScore = progress->score + bonusPoints + kBonusScoreStep;
    }

    if (clock > lastRotation + kChaserRotation) {
        lastRotation = clock;
        rotateChaser();
    }

    // One life a tick: a score that jumps several thresholds earns the rest in the next ticks.
    if (progress->score > progress->nextExtraLife) {
        ++progress->lives;
        playSound(kSoundExtraLife);
        freeze();
        requestRedraw(RedrawFlags::All, 0);
        progress->nextExtraLife += GameProgress::kExtraLifeStep;
    }
}

void GameModel::endLevel(Settings* current) {
    levelOver = 1;
    progress->levelCleared = 1;
    freeze();
    if (level >= kLastLevel) {
        // The last level stays on the screen, which shows the game won.
        gameWon = 1;
        if (current)
            current->m_iGamePass = 1;
        return;
    }
    endGameScreen(kLevelClearedResult);
}

void GameModel::eatAtPlayer() {
    PlayerActor* player = findPlayer();
    if (!player)
        return;
    CellPoint cell = player->currentCell();
    CellKind kind = maze.kindAt(cell);
    if (kind == CellKind::Dot) {
        if (!maze.take(cell))
            return;
        progress->score += dotPoints;
        requestRedraw(RedrawFlags::Score, 0);
        Settings* current = settings();
        if (current && current->m_iSoundDot)
            playSound(kSoundDot);
        return;
    }
    if (kind != CellKind::Energizer)
        return;
    player->energized = 1;
    frightenedEnd = clock + frightenedDuration;
    // Ghosts already frightened start afresh.
    forEachGhostNotEaten([](GhostActor* ghost) { ghost->makeFrightened(); });
    ghostsEaten = 0;
    if (!maze.take(cell))
        return;
    progress->score += energizerPoints;
    requestRedraw(RedrawFlags::Score, 0);
    playSound(kSoundEnergizer);
}

void GameModel::startDeath() {
    playSound(kSoundCaught);
    dying = 1;
    deathStart = clock;
    nextSpin = clock + kSpinInterval;
    for (int32_t i = 0; i < actors.count(); ++i)
        redrawNeighbours(actorAt(i));
}

void GameModel::rotateChaser() {
    bool handOver = false;
    bool promoted = false;
    GhostActor* first = nullptr;
    for (int32_t i = 0; i < actors.count(); ++i) {
        Actor* actor = actorAt(i);
        if (actor->kind() != ActorKind::Ghost)
            continue;
        auto* ghost = static_cast<GhostActor*>(actor);
        if (!first)
            first = ghost;
        if (handOver && ghost->tactic == GhostTactic::Roam) {
            ghost->tactic = GhostTactic::Chase;
            promoted = true;
            handOver = false;
        }
        if (ghost->tactic == GhostTactic::Chase && !promoted) {
            ghost->tactic = GhostTactic::Roam;
            handOver = true;
        }
    }
    // Nobody took it over (or nobody chased yet): the first ghost chases.
    if (!promoted && first)
        first->tactic = GhostTactic::Chase;
}
