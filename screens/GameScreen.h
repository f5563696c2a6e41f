#pragma once
// The screen on which one level is played. There is no game timer: every paint of the running game
// advances the model by the play time and asks for the next paint. The screen turns keys, taps and
// the Pause command into the requested direction and its states, and draws what the model asks for.

#include "frame/AppScreen.h"
#include "game/Direction.h"
#include "screens/GameState.h"
#include "screens/PlayClock.h"
#include "screens/TapQueue.h"
#include "toolkit/BitmapCache.h"

class Actor;
class GameModel;

// The way from one point toward another: the larger axis difference wins, a tie goes horizontal,
// and a point on itself gives Right.
Direction directionToward(POINT from, POINT to);

class GameScreen : public AppScreen {
public:
    static constexpr int kDigitCount = 10;

    GameScreen() = default;
    // Frees the digits and the pictures; the model is the screen stack's.
    ~GameScreen() override;

    // Makes the back buffer, starts in Ready with the clock frozen, and draws everything.
    void create(HINSTANCE instance, HWND window, GameModel* model, const ScreenLayout* layout);

    // Copies what changed to the window, then runs one tick while the game runs.
    LRESULT onPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onLButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onKeyDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onKeyUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Asks the player before a game still in play is stopped, when confirmations are on.
    BOOL mayClose(uint32_t result) override;
    // Draws what the flags ask for into the back buffer; nothing before the screen is created.
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override;
    void onSuspend(ScreenKind coveringKind) override;
    void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                       uint32_t secondValue) override;

    // From Ready or Paused back to Running with the speed setting; from Over, the end of the game.
    void resume();
    // Handles the oldest waiting tap, if any.
    void processQueuedTap();
    void handleTap(const TapRecord& tap);

    GameState state() const { return state_; }
    Direction requestedDirection() const { return requestedDirection_; }
    uint32_t frameCount() const { return frameCount_; }
    uint32_t playTime() const;
    const TapQueue& tapQueue() const { return taps_; }
    GameModel* gameModel() const { return gameModel_; }

private:
    void enterState(GameState state);
    void drawHud(HDC dc, uint16_t flags);
    void drawPlayfield(HDC dc, uint16_t flags, RedrawParam parameter);
    void drawMaze(HDC dc);
    void drawCell(HDC dc, int x, int y);
    void drawActors(HDC dc, RedrawParam parameter);
    void drawActor(HDC dc, const Actor& actor);
    void drawLives(HDC dc);
    void drawPointsPopup(HDC dc, RedrawParam parameter);
    void drawBanner(HDC dc, GameState state);
    uint32_t drawFps(HDC dc);
    // Selects the picture into the scratch context and copies it; false when it cannot be loaded.
    bool drawPicture(HDC dc, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height);
    Bitmap* picture(uint16_t id);
    int32_t spriteSize() const;

    GameModel* gameModel_ = nullptr; // not owned: the screen stack deletes it after the screen
    GameState state_ = GameState::Ready;
    Direction requestedDirection_ = Direction::None;
    uint32_t frameCount_ = 0;
    uint32_t fpsStartTick_ = 0;
    BitmapCache bitmaps_;
    PlayClock clock_;
    TapQueue taps_;
    // Declared after the cache, so they go first.
    Bitmap digits_[kDigitCount];
};
