// The game screen's states, input and pacing; its drawing is in GameScreenDrawing.cpp.

#include "screens/GameScreen.h"

#include "data/Settings.h"
#include "frame/ScreenLayout.h"
#include "game/GameModel.h"
#include "game/MazeGeometry.h"
#include "game/PlayerActor.h"
#include "game/RedrawFlags.h"
#include "toolkit/StringMessageBox.h"

#include <cstdlib>

namespace {

constexpr uint16_t kFirstDigitPicture = 3000;
constexpr UINT kStopQuestionStringId = 1869;
constexpr UINT kNoteCaptionStringId = 61815;
constexpr uint16_t kGameOverResult = 1;

POINT tapPoint(uint32_t lParam) {
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

} // namespace

Direction directionToward(POINT from, POINT to) {
    const int32_t dx = to.x - from.x;
    const int32_t dy = to.y - from.y;
    if (std::abs(dx) < std::abs(dy))
        return dy < 0 ? Direction::Up : Direction::Down;
    return dx >= 0 ? Direction::Right : Direction::Left;
}

GameScreen::~GameScreen() {
    // A picture still selected in the scratch context could not be deleted.
    releaseScratchPicture();
}

void GameScreen::create(HINSTANCE instance, HWND window, GameModel* model, const ScreenLayout* layout) {
    BufferedView::create(instance, window, model, layout);
    gameModel_ = model;
    const uint32_t now = GetTickCount();
    frameCount_ = 0;
    fpsStartTick_ = now;
    state_ = GameState::Ready;
    requestedDirection_ = Direction::None;
    clock_.start(now);
    taps_.clear();
    for (int i = 0; i < kDigitCount; ++i)
        digits_[i].loadResource(kFirstDigitPicture + i, instance);
    redraw(RedrawFlags::All, 0);
}

uint32_t GameScreen::playTime() const {
    return clock_.playTime(GetTickCount());
}

// The states that stop the game freeze the clock and show their banner at once.
void GameScreen::enterState(GameState state) {
    state_ = state;
    clock_.freeze(GetTickCount());
    redraw(RedrawFlags::Heartbeat, 0);
}

LRESULT GameScreen::onPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = BufferedView::onPaint(window, message, wParam, lParam);
    if (gameModel_ && state_ == GameState::Running) {
        const uint8_t livesBefore = gameModel_->progress ? gameModel_->progress->lives : 0;
        gameModel_->tick(playTime(), requestedDirection_);
        if (gameModel_->progress && gameModel_->progress->lives < livesBefore)
            enterState(GameState::Ready);
        // The last life ends the game: Over wins over Ready.
        if (gameModel_->levelOver)
            enterState(GameState::Over);
    }
    if (state_ == GameState::Running) {
        ++frameCount_;
        // The heartbeat's invalid rectangle brings the next paint, and with it the next tick.
        redraw(RedrawFlags::Fps | RedrawFlags::Heartbeat, 0);
    }
    if (state_ == GameState::Running && GetForegroundWindow() != this->window())
        enterState(GameState::Paused);
    Sleep(0);
    return result;
}

LRESULT GameScreen::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != kCommandPause)
        return AppScreen::onCommand(window, message, wParam, lParam);
    // Unlike a key, the Pause command does not apply a speed changed meanwhile.
    if (state_ == GameState::Paused) {
        state_ = GameState::Running;
        clock_.unfreeze(GetTickCount());
    } else if (state_ == GameState::Running) {
        state_ = GameState::Paused;
        clock_.freeze(GetTickCount());
    }
    redraw(RedrawFlags::All, 0);
    return 0;
}

LRESULT GameScreen::onLButtonDown(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    const TapRecord tap{message, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)};
    // While running the stylus does no game work: a later paint handles the tap.
    if (state_ != GameState::Running)
        handleTap(tap);
    else
        taps_.push(tap);
    return 0;
}

LRESULT GameScreen::onKeyDown(HWND, UINT, WPARAM wParam, LPARAM) {
    resume();
    switch (wParam) {
    case VK_LEFT:
        requestedDirection_ = Direction::Left;
        break;
    case VK_UP:
        requestedDirection_ = Direction::Up;
        break;
    case VK_RIGHT:
        requestedDirection_ = Direction::Right;
        break;
    case VK_DOWN:
        requestedDirection_ = Direction::Down;
        break;
    default:
        break;
    }
    return 0;
}

LRESULT GameScreen::onKeyUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // With the key cache on, the request stays until another key or a tap replaces it.
    const Settings* settings = gameModel_ ? gameModel_->settings() : nullptr;
    if (settings && settings->m_iCacheKey == 0)
        requestedDirection_ = Direction::None;
    return View::onKeyUp(window, message, wParam, lParam);
}

LRESULT GameScreen::onInitMenuPopup(HWND, UINT, WPARAM wParam, LPARAM) {
    auto* menu = reinterpret_cast<HMENU>(wParam);
    const bool pausable = state_ == GameState::Running || state_ == GameState::Paused;
    EnableMenuItem(menu, kCommandSwitchToMenu, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, kCommandPause, MF_BYCOMMAND | (pausable ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, kCommandChampions, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, kCommandAbout, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, kCommandNewGame, MF_BYCOMMAND | MF_ENABLED);
    CheckMenuItem(menu, kCommandPause,
                  MF_BYCOMMAND | (state_ == GameState::Paused ? MF_CHECKED : MF_UNCHECKED));
    return 0;
}

BOOL GameScreen::mayClose(uint32_t) {
    const Settings* settings = gameModel_ ? gameModel_->settings() : nullptr;
    // The ends the game itself causes come with the level over, and never ask.
    if (!settings || settings->confirmations == 0 || gameModel_->levelOver)
        return TRUE;
    return stringMessageBox(window(), kStopQuestionStringId, kNoteCaptionStringId,
                            MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void GameScreen::onSuspend(ScreenKind coveringKind) {
    // The screen above draws: no banner here.
    if (state_ == GameState::Running) {
        state_ = GameState::Paused;
        clock_.freeze(GetTickCount());
    }
    AppScreen::onSuspend(coveringKind);
}

void GameScreen::onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                               uint32_t secondValue) {
    if (closedKind != ScreenKind::About || state_ != GameState::Over)
        return AppScreen::onChildClosed(closedKind, result, firstValue, secondValue);
    // A won game opened About from the menu must still end as a game, never as a cleared level 22.
    if (gameModel_ && gameModel_->gameWon) {
        gameModel_->levelOver = 1;
        if (gameModel_->progress)
            gameModel_->progress->levelCleared = 0;
    }
    endScreen(kGameOverResult, 0, 0);
}

void GameScreen::resume() {
    if (state_ == GameState::Ready || state_ == GameState::Paused) {
        state_ = GameState::Running;
        clock_.unfreeze(GetTickCount());
        redraw(RedrawFlags::All, 0);
        // A speed chosen in the options meanwhile takes effect now.
        if (gameModel_ && gameModel_->settings())
            gameModel_->setSpeed(gameModel_->settings()->m_eSpeed);
        return;
    }
    if (state_ != GameState::Over)
        return;
    if (gameModel_ && gameModel_->gameWon) {
        // The end of the last level is the end of the game, not a cleared level.
        gameModel_->levelOver = 1;
        if (gameModel_->progress)
            gameModel_->progress->levelCleared = 0;
        const Settings* settings = gameModel_->settings();
        const uint16_t gamePass = settings ? LOWORD(settings->m_iGamePass) : 0;
        requestScreen(ScreenKind::About, gamePass, 0);
        return;
    }
    endScreen(kGameOverResult, 0, 0);
}

void GameScreen::processQueuedTap() {
    TapRecord tap{};
    if (taps_.pop(&tap))
        handleTap(tap);
}

void GameScreen::handleTap(const TapRecord& tap) {
    if (tap.message != WM_LBUTTONDOWN)
        return;
    if (state_ != GameState::Running) {
        resume();
        return;
    }
    const PlayerActor* player = gameModel_ ? gameModel_->findPlayer() : nullptr;
    const Settings* settings = gameModel_ ? gameModel_->settings() : nullptr;
    const ScreenLayout* screenLayout = layout();
    if (player && settings && screenLayout && settings->m_iMouse) {
        const RECT maze{screenLayout->mazeX, screenLayout->mazeY,
                        screenLayout->mazeX + kCellSize * MazeGrid::kWidth,
                        screenLayout->mazeY + kCellSize * MazeGrid::kHeight};
        const POINT at = tapPoint(tap.lParam);
        if (PtInRect(&maze, at)) {
            // From the top-left corner of the player's box, not its centre.
            const POINT playerPoint{screenLayout->mazeX + player->pixelX(),
                                    screenLayout->mazeY + player->pixelY()};
            requestedDirection_ = directionToward(playerPoint, at);
            return;
        }
    }
    enterState(GameState::Paused);
}
