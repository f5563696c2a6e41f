#pragma once
// The model of the game screen: one level being played, with its maze, its actors, the game clock
// and every timer of the rules. A new model is made for every level and goes with its screen.

#include "data/PtrList.h"
#include "frame/ScreenModel.h"
#include "game/GameProgress.h"
#include "game/GhostActor.h"
#include "game/MazeGrid.h"

class PlayerActor;
class RecordsTable;
class Settings;
class SoundPlayer;

class GameModel : public ScreenModel {
public:
    // Sounds of the rules, by WAVE resource id.
    static constexpr uint16_t kSoundDot = 5001;
    static constexpr uint16_t kSoundEnergizer = 5002;
    static constexpr uint16_t kSoundBonus = 5003;
    static constexpr uint16_t kSoundCaught = 5004;
    static constexpr uint16_t kSoundGhostEaten = 5005;
    static constexpr uint16_t kSoundExtraLife = 5006;

    // The death spin shows its next picture this often.
    static constexpr uint32_t kSpinInterval = 108;

    GameModel();
    ~GameModel() override;

    // Set-up, levels and the model's own operations.
    void init(Settings* settings, GameProgress* progress, RecordsTable* records, HINSTANCE instance,
              SoundPlayer* player);
    void loadState() override {}
    void saveState() override {}
    // Deletes every actor.
    void reset() override;
    void playSound(uint32_t id) override;

    void setLevelDefaults();
    // True when the level picture was read and the actors placed.
    BOOL loadLevel(uint8_t newLevel, HINSTANCE instance);
    BOOL setLevelBonus(uint8_t newLevel);
    // The player and the ghosts anew on their start cells; a bonus item on the board goes.
    void spawnActors();
    // Out-of-range divisors become 1000; the frightened time follows the divisor and the level.
    void setSpeed(int32_t divisor);
    // Pauses the rules for 500 ms of game time from the clock's present value.
    void freeze();
    void spawnBonus();
    void removeBonus();
    int32_t bestScore() const;
    PlayerActor* findPlayer() const;
    // Cell redraws: the actor's cell and the one it has just left; or its cell and all four neighbours.
    void redrawAround(const Actor* actor);
    void redrawNeighbours(const Actor* actor);

    // Movement, collisions and the ghosts' decisions.
    void moveActor(Actor* actor, uint32_t elapsed, Direction request);
    void playerTurn(Actor* actor, Direction request);
    void ghostDecide(GhostActor* ghost);
    void bonusDecide(Actor* actor);
    // Touching within 10 pixels on both axes; a missing actor touches nothing.
    bool collide(const Actor* a, const Actor* b) const;
    static int32_t directionSign(Direction direction);
    // The end of the death spin: a life lost, then a new start or the game over.
    void finishDeath();

    // One step of the rules, at game time now, with the direction the player asks for.
    void tick(uint32_t now, Direction request);
    void eatAtPlayer();
    void startDeath();
    // Hands the Chase tactic to the next roaming ghost.
    void rotateChaser();

    Actor* actorAt(int32_t index) const { return static_cast<Actor*>(actors.itemAt(index)); }
    // The actor's place in the list; -1 when it is not there.
    int32_t indexOf(const Actor* actor) const;

    MazeGrid maze;
    // Owned: the player first, then the ghosts, then a bonus item while one is on the board.
    PtrList actors;
    uint32_t clock = 0;
    uint32_t freezeEnd = 0;
    uint8_t frozen = 0;
    GameProgress* progress = nullptr;
    RecordsTable* records = nullptr;
    uint8_t levelOver = 0;
    uint8_t playerCaught = 0;
    uint8_t dying = 0;
    // Ghosts eaten since the last energizer: 1 to 4 choose the points and the pop-up picture.
    uint8_t ghostsEaten = 0;
    uint32_t frightenedEnd = 0;
    uint32_t lastRotation = 0;
    // 0 until the first active tick schedules it.
    uint32_t nextRelease = 0;
    uint32_t deathStart = 0;
    uint32_t nextSpin = 0;
    uint32_t nextBonusScore = 0;
    uint32_t bonusExpiry = 0;
    // A bonus period runs; eating the item leaves it set until the period ends.
    uint8_t bonusActive = 0;
    int32_t bonusesEaten = 0;

    // The level values.
    uint8_t level = 0;
    uint8_t mazeIndex = 0;
    uint8_t bonusKind = 0;
    uint32_t frightenedDuration = 0;
    uint32_t releaseInterval = 0;
    uint32_t dotPoints = 0;
    uint32_t energizerPoints = 0;
    uint32_t bonusPoints = 0;
    int32_t ghostCount = 0;
    int32_t bonusesPerLevel = 0;

    uint8_t gameWon = 0;
    SoundPlayer* soundPlayer = nullptr;

private:
    void deleteActors();
    void placeGhost(int32_t index);
    void runDeathSpin();
    void eatGhost(GhostActor* ghost);
    void eatBonus();
    // Moves the actor between cells or, at a boundary, decides and moves on; answers the distance
    // that counts toward the walk animation.
    float stepActor(Actor* actor, float step, Direction request);
    void decide(Actor* actor, Direction request);
    void requestCellRedraw(int32_t x, int32_t y);
    void requestActorRedraw(const Actor* actor);
    int32_t speedDivisor() const;
    void endLevel(Settings* current);
    // Ends the game screen with the result; the application then starts the next level.
    void endGameScreen(uint16_t result);

    // Runs f on every ghost that is not on its way home as eyes.
    template <typename F> void forEachGhostNotEaten(F f) {
        for (int32_t i = 0; i < actors.count(); ++i) {
            Actor* actor = actorAt(i);
            if (actor->kind() != ActorKind::Ghost)
                continue;
            auto* ghost = static_cast<GhostActor*>(actor);
            if (ghost->mode != GhostMode::Eaten)
                f(ghost);
        }
    }
};
