// The game screen's drawing: each redraw request draws only what it names into the back buffer and
// invalidates only that, so the next paint copies just the change to the window.

#include "screens/GameScreen.h"

#include "data/Settings.h"
#include "frame/ScreenLayout.h"
#include "game/GameModel.h"
#include "game/MazeGeometry.h"
#include "game/RedrawFlags.h"
#include "screens/ScreenPicture.h"
#include "toolkit/DrawTransparent.h"

namespace {

constexpr uint16_t kTopPanelPicture = 1949;
constexpr uint16_t kBottomPanelPicture = 1948;
constexpr uint16_t kSpareLifePicture = 111;
constexpr uint16_t kFirstPointsPicture = 480; // 200, 400, 800, 1600
constexpr uint8_t kMaxGhostsEaten = 4;
constexpr uint16_t kReadyBanner = 1102;
constexpr uint16_t kPausedBanner = 1101;
constexpr uint16_t kGameOverBanner = 1100;
constexpr uint16_t kWonBanner = 1103;
constexpr uint16_t kFirstBonusPicture = 450; // bonus kind k is picture 450 + 2k
constexpr int32_t kMaxLivesShown = 5;
constexpr int32_t kLivesIndent = 3;
constexpr int32_t kScoreDigits = 5; // last digit index: six digits
constexpr int32_t kLevelDigits = 1; // two digits
constexpr RECT kHeartbeatRect{100, 100, 105, 105};
constexpr RECT kFpsRect{0, 50, 30, 64};
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr int kFpsTextSize = 12;
constexpr int kDecimalRadix = 10;

} // namespace

int32_t GameScreen::spriteSize() const {
    return kCellSize + 2 * layout()->spriteOverhang;
}

Bitmap* GameScreen::picture(uint16_t id) {
    return bitmaps_.get(id, BitmapCache::Load, instance());
}

bool GameScreen::drawPicture(HDC dc, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    Bitmap* bitmap = picture(id);
    if (!bitmap || !bitmap->handle())
        return false;
    SelectObject(scratchDC(), bitmap->handle());
    drawBitmap(dc, scratchDC(), x, y, width, height);
    return true;
}

void GameScreen::paint(HDC dc, uint16_t flags, RedrawParam parameter) {
    // The model may ask before the screen exists (during its own set-up): there is nothing to draw on.
    if (!dc || !window() || !layout())
        return;
    if (flags & RedrawFlags::Background) {
        const RECT client = fillScreenBackground(*this, dc);
        InvalidateRect(window(), &client, FALSE);
    }
    drawHud(dc, flags);
    // Lives alone and the other bits draw nothing here: they come only with a full redraw.
    if ((flags & RedrawFlags::Maze) || flags == RedrawFlags::PointsPopup || flags == RedrawFlags::Cell ||
        flags == RedrawFlags::Actors || flags == RedrawFlags::Score)
        drawPlayfield(dc, flags, parameter);
    if (flags & RedrawFlags::Fps) {
        const Settings* settings = gameModel_ ? gameModel_->settings() : nullptr;
        if (settings && settings->iShowFPS)
            drawFps(dc);
    }
    if (flags & RedrawFlags::Heartbeat)
        InvalidateRect(window(), &kHeartbeatRect, FALSE);
    if (state_ != GameState::Running)
        drawBanner(dc, state_);
    processQueuedTap();
}

void GameScreen::drawHud(HDC dc, uint16_t flags) {
    const ScreenLayout& place = *layout();
    if (flags & RedrawFlags::PanelFrames) {
        const struct {
            uint16_t id;
            int32_t x;
            int32_t y;
        } panels[] = {{kTopPanelPicture, place.topPanelX, place.topPanelY},
                      {kBottomPanelPicture, place.bottomPanelX, place.bottomPanelY}};
        for (const auto& panel : panels) {
            Bitmap* bitmap = picture(panel.id);
            if (!bitmap)
                continue;
            int width = 0;
            int height = 0;
            bitmap->size(&width, &height);
            drawPicture(dc, panel.id, panel.x, panel.y, width, height);
        }
    }
    if ((flags & RedrawFlags::BestScore) && gameModel_) {
        // The HI box shows the running score as soon as it beats the table.
        const uint32_t score = gameModel_->progress ? gameModel_->progress->score : 0;
        const auto best = static_cast<uint32_t>(gameModel_->bestScore());
        drawNumber(dc, best > score ? best : score, digits_, place.bestScoreX, place.bestScoreY,
                   kScoreDigits);
    }
    if (!(flags & RedrawFlags::LevelPanel) || !gameModel_)
        return;
    // The icons come only with a full redraw, which invalidates everything: they invalidate nothing.
    const auto iconId = static_cast<uint16_t>(kFirstBonusPicture + 2 * gameModel_->bonusKind);
    for (int32_t i = 1; i <= gameModel_->bonusesPerLevel; ++i) {
        Bitmap* icon = picture(iconId);
        if (!icon || !icon->handle())
            continue;
        SelectObject(scratchDC(), icon->handle());
        drawTransparent(dc, scratchDC(), place.levelIconsRight - spriteSize() * i, place.levelIconsY,
                        place.levelIconWidth, place.levelIconHeight, 0, 0);
    }
    drawNumber(dc, gameModel_->level, digits_, place.levelNumberX, place.levelNumberY, kLevelDigits);
}

void GameScreen::drawPlayfield(HDC dc, uint16_t flags, RedrawParam parameter) {
    if (!gameModel_)
        return;
    if (flags & RedrawFlags::Maze)
        drawMaze(dc);
    if (flags == RedrawFlags::Cell)
        drawCell(dc, parameter & 0xFF, (parameter >> 16) & 0xFF);
    if (flags & RedrawFlags::Actors)
        drawActors(dc, parameter);
    if (flags & RedrawFlags::Lives)
        drawLives(dc);
    if ((flags & RedrawFlags::Score) && gameModel_->progress)
        drawNumber(dc, gameModel_->progress->score, digits_, layout()->scoreX, layout()->scoreY,
                   kScoreDigits);
    if (flags & RedrawFlags::PointsPopup)
        drawPointsPopup(dc, parameter);
}

// Column by column, each top to bottom: where tiles overlap, the later one wins.
void GameScreen::drawMaze(HDC dc) {
    for (int x = 0; x < MazeGrid::kWidth; ++x)
        for (int y = 0; y < MazeGrid::kHeight; ++y)
            drawCell(dc, x, y);
}

// Walls fill their cell; every other tile overhangs it on each side. A cell outside the grid (the
// model asks for the neighbours of edge cells) draws nothing.
void GameScreen::drawCell(HDC dc, int x, int y) {
    if (x >= MazeGrid::kWidth || y >= MazeGrid::kHeight)
        return;
    const MazeGrid& maze = gameModel_->maze;
    const int32_t margin = maze.kindAt(x, y) == CellKind::Wall ? 0 : layout()->spriteOverhang;
    const int32_t size = kCellSize + 2 * margin;
    drawPicture(dc, maze.cellTileBitmapId(x, y), layout()->mazeX + kCellSize * x - margin,
                layout()->mazeY + kCellSize * y - margin, size, size);
}

void GameScreen::drawActors(HDC dc, RedrawParam parameter) {
    // One actor travels as its list index plus one; 0 means all of them.
    const int32_t only = RedrawFlags::actorIndex(static_cast<uint32_t>(parameter));
    for (int32_t i = 0; i < gameModel_->actors.count(); ++i) {
        if (only >= 0 && i != only)
            continue;
        if (const Actor* actor = gameModel_->actorAt(i))
            drawActor(dc, *actor);
    }
}

void GameScreen::drawActor(HDC dc, const Actor& actor) {
    const int32_t size = spriteSize();
    const int32_t x = actor.pixelX();
    const int32_t y = actor.pixelY();
    // Cut at the maze's right and bottom edges, measured from the unshifted position.
    const int32_t width = x + size > kMazeWidthPixels ? kMazeWidthPixels - x : size;
    const int32_t height = y + size > kMazeHeightPixels ? kMazeHeightPixels - y : size;
    if (width <= 0 || height <= 0)
        return;
    Bitmap* sprite = picture(actor.spriteId());
    if (!sprite || !sprite->handle())
        return;
    const int32_t left = layout()->mazeX + x - layout()->spriteOverhang;
    const int32_t top = layout()->mazeY + y - layout()->spriteOverhang;
    int spriteWidth = 0;
    int spriteHeight = 0;
    sprite->size(&spriteWidth, &spriteHeight);
    // A smaller picture (the eyes, a bonus item's second frame) would leave the copy's extra rows and
    // columns as they were: the floor goes under it first.
    if (spriteWidth < width || spriteHeight < height)
        drawPicture(dc, MazeGrid::kFloorTile, left, top, width, height);
    SelectObject(scratchDC(), sprite->handle());
    drawBitmap(dc, scratchDC(), left, top, width, height);
}

// At most five icons, one fewer than the lives: the life in play is not shown.
void GameScreen::drawLives(HDC dc) {
    const ScreenLayout& place = *layout();
    const int32_t lives = gameModel_->progress ? gameModel_->progress->lives : 0;
    if (picture(kSpareLifePicture)) {
        for (int32_t i = 0; i < kMaxLivesShown && i < lives - 1; ++i)
            drawPicture(dc, kSpareLifePicture, place.livesX + kLivesIndent + i * place.livesPitch,
                        place.livesY, place.livesPitch, place.livesPitch);
    }
    InvalidateRect(window(), &place.livesRect, FALSE);
}

// Over the eaten ghost's cell; a full redraw (parameter 0) draws no pop-up.
void GameScreen::drawPointsPopup(HDC dc, RedrawParam parameter) {
    const uint8_t eaten = gameModel_->ghostsEaten;
    if (eaten < 1 || eaten > kMaxGhostsEaten || parameter == 0)
        return;
    const int32_t margin = layout()->spriteOverhang;
    drawPicture(dc, static_cast<uint16_t>(kFirstPointsPicture + eaten - 1),
                layout()->mazeX + LOWORD(parameter) - margin, layout()->mazeY + HIWORD(parameter) - margin,
                spriteSize(), spriteSize());
}

// In the middle of the maze; nothing is erased around it, the full redraw on resuming removes it.
void GameScreen::drawBanner(HDC dc, GameState state) {
    uint16_t id = 0;
    switch (state) {
    case GameState::Ready:
        id = kReadyBanner;
        break;
    case GameState::Paused:
        id = kPausedBanner;
        break;
    case GameState::Over:
        id = gameModel_ && gameModel_->gameWon ? kWonBanner : kGameOverBanner;
        break;
    case GameState::Running:
        return;
    }
    Bitmap* banner = picture(id);
    if (!banner)
        return;
    int width = 0;
    int height = 0;
    banner->size(&width, &height);
    drawPicture(dc, id, layout()->mazeX + (kMazeWidthPixels - width) / 2,
                layout()->mazeY + (kMazeHeightPixels - height) / 2, width, height);
}

// Running paints per second since the screen was made, Ready and Paused time included.
uint32_t GameScreen::drawFps(HDC dc) {
    uint32_t now = GetTickCount();
    if (now == fpsStartTick_)
        ++now;
    const uint64_t frames = uint64_t{frameCount_} * kMillisecondsPerSecond;
    const auto rate = static_cast<uint32_t>(frames / uint32_t(now - fpsStartTick_));
    WCHAR text[kFpsTextSize];
    _itow(static_cast<int>(rate), text, kDecimalRadix);
    RECT box = kFpsRect;
    DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER);
    InvalidateRect(window(), &kFpsRect, FALSE);
    return rate;
}
