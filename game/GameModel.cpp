/*
 * Sets up one level and keeps the model's owned actor list. init stores the progress pointer
 * before loadLevel, because loadLevel reads the speed divisor from it; init then zeroes the
 * timers, applies the speed and starts a freeze. loadLevel resets the model, which deletes every
 * actor, then reads the maze picture and places new actors through spawnActors. The bonus item is
 * appended and removed at the end of the same list. The redraw helpers turn cells or list
 * positions into redraw requests for the view.
 */
#include "game/GameModel.h"

#include "data/Instance.h"
#include "data/RecordsTable.h"
#include "data/Settings.h"
#include "frame/Screen.h"
#include "game/BonusActor.h"
#include "game/GhostActor.h"
#include "game/LevelTable.h"
#include "game/MazeGeometry.h"
#include "game/PlayerActor.h"
#include "game/RedrawFlags.h"
#include "sound/SoundPlayer.h"
#include "toolkit/Bitmap.h"

#include <new>

namespace {

constexpr uint8_t kDefaultDotPoints = 10;
constexpr uint8_t kDefaultEnergizerPoints = 50;
constexpr int32_t kGhostsPerLevel = 4;
constexpr uint16_t kFirstLevelPicture = 500;
constexpr uint32_t kFreezeTime = 500;
constexpr uint32_t kFirstBonusScoreStep = 300;
// The bonus is worth 150 points per level, for example 450 on level 3.
constexpr uint32_t kBonusPointsPerLevel = 150;

// Frightened time = divisor / 5 - 150 × level + 14000.
constexpr int32_t kFrightenedDivisorShare = 5;
// With divisor 1000 on level 1 the frightened time is 1000 / 5 - 150 + 14000 = 14050.
constexpr int32_t kFrightenedCutPerLevel = 150;
constexpr int32_t kFrightenedBase = 14000;
// Release interval = 2000 - 50 × level.
constexpr int32_t kReleaseBase = 2000;
// Level 1 gives 1950 between ghost releases; level 10 gives 1500.
constexpr int32_t kReleaseCutPerLevel = 50;

// setSpeed accepts divisors from 650 to 1200. A larger divisor means slower actors, since each
// moves speed / divisor pixels a millisecond.
constexpr int32_t kSlowestSpeed = 1200;
constexpr int32_t kFastestSpeed = 650;

constexpr uint16_t kFirstBonusPicture = 450;
constexpr float kBonusOffset = 6.0f; // half a cell right of the bonus cell

// Ghost i (mod 4): walk pictures, and the column offset from the home cell (0 for the home cell).
struct GhostStart {
    uint16_t frame0;
    uint16_t frame1;
    int32_t columnOffset;
};
// Ghosts 0 and 3 share the home cell; ghosts 1 and 2 try one column to its right and left.
constexpr GhostStart kGhostStarts[kGhostsPerLevel] = {
    {400, 401, 0},
    {402, 403, 1},
    {404, 405, -1},
    {406, 407, 0},
};

// For example, x = -1 and y = 3 give 0x0003FFFF.
uint32_t cellParameter(int32_t x, int32_t y) {
    // Each half is 16 bits: column and row -1 go out as 0xFFFF.
    return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16;
}

} // namespace

GameModel::GameModel() {
    setLevelDefaults();
}

GameModel::~GameModel() {
    deleteActors();
}

void GameModel::deleteActors() {
    // Each actor is deleted before its entry is removed from the front, so the list ends empty and
    // owns nothing.
    while (actors.count() > 0) {
        delete actorAt(0);
        actors.removeAt(0);
    }
}

void GameModel::reset() {
    ScreenModel::reset();
    deleteActors();
}

void GameModel::playSound(uint32_t id) {
    Settings* current = settings();
    if (!current || !current->soundEffects || !soundPlayer)
        return;
    soundPlayer->play(id);
}

void GameModel::setLevelDefaults() {
    level = 1;
    dotPoints = kDefaultDotPoints;
    energizerPoints = kDefaultEnergizerPoints;
    ghostCount = kGhostsPerLevel;
}

void GameModel::init(Settings* settings, GameProgress* gameProgress, RecordsTable* recordsTable,
                     HINSTANCE instance, SoundPlayer* player) {
    Model::init(settings, 0);
    progress = gameProgress;
    records = recordsTable;
    soundPlayer = player;
    // Without progress the game starts on level 1. The speed and frightened time then use the
    // default divisor.
    loadLevel(progress ? progress->level : 1, instance);
    clock = 0;
    ghostsEaten = 0;
    lastRotation = 0;
    nextRelease = 0;
    bonusExpiry = 0;
    freezeEnd = 0;
    gameWon = 0;
    bonusActive = 0;
    bonusesEaten = 0;
    frozen = 0;
    // The first bonus appears once the score passes its present value by 300.
    nextBonusScore = (progress ? progress->score : 0) + kFirstBonusScoreStep;
    setSpeed(settings ? settings->m_eSpeed : GameProgress::kDefaultSpeedDivisor);
    freeze();
}

BOOL GameModel::loadLevel(uint8_t newLevel, HINSTANCE instance) {
    reset();
    level = newLevel;
    // Level 1 uses picture resource 500, level 2 uses 501, and so on.
    mazeIndex = static_cast<uint8_t>(newLevel - 1);
    setLevelBonus(newLevel);
    bonusPoints = kBonusPointsPerLevel * newLevel;
    frightenedDuration = static_cast<uint32_t>(speedDivisor() / kFrightenedDivisorShare -
                                               kFrightenedCutPerLevel * newLevel + kFrightenedBase);
    ghostCount = kGhostsPerLevel;
    releaseInterval = static_cast<uint32_t>(kReleaseBase - kReleaseCutPerLevel * newLevel);

    // Every level starts from a clean grid: open floor, no dots, until a picture says otherwise.
    maze = MazeGrid();
    BOOL result = FALSE;
    if (newLevel > kLastLevel) {
        levelOver = 1;
    } else {
        Bitmap picture;
        HDC dc = CreateCompatibleDC(nullptr);
        // A missing picture leaves the open grid: no dots, so the level counts as cleared at once.
        bool pictureLoaded = picture.loadResource(kFirstLevelPicture + mazeIndex, instance);
        // The picture is selected into the memory DC so loadFromBitmap can read the maze from it.
        HGDIOBJ old = dc && pictureLoaded ? SelectObject(dc, picture.handle()) : nullptr;
        // With no DC, or a picture that fails to load into the grid, the result stays FALSE and no
        // actors are placed.
        if (dc && (!pictureLoaded || maze.loadFromBitmap(dc))) {
            levelOver = 0;
            playerCaught = 0;
            spawnActors();
            result = TRUE;
        }
        // The DC's original object is put back before the DC is deleted.
        if (old)
            SelectObject(dc, old);
        if (dc)
            DeleteDC(dc);
    }

    // The level table's values are applied whether or not the picture loaded.
    const LevelValues& values = levelValues(newLevel);
    maze.setTileSetBase(values.tileSetBase);
    dotPoints = values.dotPoints;
    energizerPoints = values.energizerPoints;
    return result;
}

BOOL GameModel::setLevelBonus(uint8_t newLevel) {
    const LevelValues& values = levelValues(newLevel);
    bonusKind = values.bonusKind;
    bonusesPerLevel = values.bonusesPerLevel;
    return TRUE;
}

void GameModel::spawnActors() {
    dying = 0;
    deleteActors();
    // A failed allocation only leaves that actor out. The player is appended first so findPlayer
    // and the ghost loops see the list in order.
    auto* player = new (std::nothrow) PlayerActor();
    if (player) {
        player->placeAtCell(maze.playerStart);
        actors.append(player);
    }
    for (int32_t i = 0; i < ghostCount; ++i)
        placeGhost(i);
}

void GameModel::placeGhost(int32_t index) {
    auto* ghost = new (std::nothrow) GhostActor();
    if (!ghost)
        return;
    const GhostStart& start = kGhostStarts[index % kGhostsPerLevel];
    ghost->setFrameSprite(start.frame0, 0);
    ghost->setFrameSprite(start.frame1, 1);
    // Only ghost 0 of each group of four keeps its constructed tactic; the rest wait in the house.
    if (index % kGhostsPerLevel != 0)
        ghost->tactic = GhostTactic::InHouse;
    CellPoint cell = maze.ghostHome;
    int32_t column = cell.x + start.columnOffset;
    // With the home at column 9, ghost 1 goes to column 10 unless that cell is Wall, in which case
    // it stays on the home cell.
    if (start.columnOffset != 0 && maze.kindAt(column, cell.y) != CellKind::Wall)
        cell.x = static_cast<uint8_t>(column);
    ghost->placeAtCell(cell);
    actors.append(ghost);
}

int32_t GameModel::speedDivisor() const {
    return progress ? progress->speedDivisor : GameProgress::kDefaultSpeedDivisor;
}

void GameModel::setSpeed(int32_t divisor) {
    if (divisor < kFastestSpeed || divisor > kSlowestSpeed)
        divisor = GameProgress::kDefaultSpeedDivisor;
    if (progress)
        progress->speedDivisor = divisor;
    // With divisor 650 on level 2 the frightened time is 130 - 300 + 14000 = 13830.
    frightenedDuration = static_cast<uint32_t>(divisor / kFrightenedDivisorShare -
                                               kFrightenedCutPerLevel * level + kFrightenedBase);
}

void GameModel::freeze() {
    frozen = 1;
    // tick clears frozen only on a tick whose previous clock is past freezeEnd.
    freezeEnd = clock + kFreezeTime;
}

void GameModel::spawnBonus() {
    auto* bonus = new (std::nothrow) BonusActor();
    // Even without an item the period counts as active, so tick does not retry until the expiry
    // clears it.
    if (!bonus) {
        bonusActive = 1;
        return;
    }
    bonus->placeAtCell(maze.bonusCell);
    bonus->setAxisPosition(bonus->axisPos() + kBonusOffset);
    bonus->setDirection(Direction::None);
    bonus->speed = BonusActor::kSpeed;
    actors.append(bonus);
    // Each bonus kind has two pictures; kind 3 uses 456 and 457. An id that fails to load falls
    // back to 450 and 451.
    auto picture = static_cast<uint16_t>(kFirstBonusPicture + 2 * bonusKind);
    Bitmap probe;
    if (!probe.loadResource(picture, programInstance()))
        picture = kFirstBonusPicture;
    bonus->setFrameSprite(picture, 0);
    bonus->setFrameSprite(static_cast<uint16_t>(picture + 1), 1);
    bonusActive = 1;
}

void GameModel::removeBonus() {
    for (int32_t i = 0; i < actors.count(); ++i) {
        Actor* actor = actorAt(i);
        if (actor->kind() != ActorKind::Bonus)
            continue;
        // The cells are queued before the delete, while the actor's position can still be read.
        // Only the first bonus item found is removed.
        redrawNeighbours(actor);
        delete actor;
        actors.removeAt(i);
        return;
    }
}

int32_t GameModel::bestScore() const {
    return records ? records->bestScore() : 0;
}

void GameModel::endGameScreen(uint16_t result) {
    // If the view is not a Screen, nothing ends.
    auto* screen = dynamic_cast<Screen*>(view());
    if (screen)
        screen->endScreen(result, 0, 0);
}

PlayerActor* GameModel::findPlayer() const {
    for (int32_t i = 0; i < actors.count(); ++i) {
        Actor* actor = actorAt(i);
        if (actor && actor->kind() == ActorKind::Player)
            return static_cast<PlayerActor*>(actor);
    }
    return nullptr;
}

int32_t GameModel::indexOf(const Actor* actor) const {
    for (int32_t i = 0; i < actors.count(); ++i)
        if (actorAt(i) == actor)
            return i;
    return -1;
}

void GameModel::requestCellRedraw(int32_t x, int32_t y) {
    requestRedraw(RedrawFlags::Cell, cellParameter(x, y));
}

void GameModel::requestActorRedraw(const Actor* actor) {
    int32_t index = indexOf(actor);
    if (index >= 0)
        requestRedraw(RedrawFlags::Actors, RedrawFlags::actorParameter(index));
}

void GameModel::redrawAround(const Actor* actor) {
    CellPoint cell = actor->currentCell();
    int32_t x = cell.x;
    int32_t y = cell.y;
    requestCellRedraw(x, y);
    // The extra cell is the one behind the direction of travel, which is the cell just left.
    switch (actor->direction()) {
    case Direction::Left:
        requestCellRedraw(x + 1, y);
        break;
    case Direction::Right:
        requestCellRedraw(x - 1, y);
        // Just through the tunnel: the cell left behind is past the right edge.
        if (x == 0)
            requestCellRedraw(MazeGrid::kWidth, y);
        break;
    case Direction::Up:
        requestCellRedraw(x, y + 1);
        break;
    case Direction::Down:
        requestCellRedraw(x, y - 1);
        break;
    default:
        break;
    }
}

// This is used when an actor leaves the board or a death starts, so every cell it might overlap is
// drawn again.
void GameModel::redrawNeighbours(const Actor* actor) {
    CellPoint cell = actor->currentCell();
    int32_t x = cell.x;
    int32_t y = cell.y;
    requestCellRedraw(x, y);
    requestCellRedraw(x + 1, y);
    requestCellRedraw(x - 1, y);
    requestCellRedraw(x, y + 1);
    requestCellRedraw(x, y - 1);
}
