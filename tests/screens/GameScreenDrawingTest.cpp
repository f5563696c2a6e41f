// The game screen's drawing: what each redraw request puts into the back buffer, where, and what it
// invalidates.

#include "GameScreenTestSupport.h"

#include "game/RedrawFlags.h"
#include "gdi/GdiObjects.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"

#include <sstream>

namespace {

using gamescreentest::GameScreenTest;

// markBackBuffer fills the whole back buffer with this colour, so marked() reports true exactly
// where nothing has drawn since the last fill.
constexpr COLORREF kMarker = RGB(1, 2, 3); // a colour no picture uses
// showsNumber puts digit position i at x + i * 13: for six digits at x 158 the last digit starts
// at 158 + 5 * 13 = 223.
constexpr int kDigitPitch = 13;            // 12-pixel digits, one pixel apart

// Each test starts from a built and started screen, asks screen->redraw for one kind of drawing,
// then checks the back buffer's pixels and the window's update rectangle.
class GameScreenDrawing : public GameScreenTest {
protected:
    // Running, so no banner joins each drawing, but still in the level-start freeze, so nothing moves
    // unless a test moves the clock on.
    void SetUp() override {
        // build makes a new screen that waits in Ready, and start moves it on to Running, as the
        // play tests show.
        build();
        start();
    }

    // The back buffer shows the picture's top-left width × height pixels at (x, y); with transparent,
    // the picture's key colour (its top-left pixel) is not compared.
    ::testing::AssertionResult showsPicture(uint16_t id, int x, int y, int width = 0, int height = 0,
                                            bool transparent = false) {
        Bitmap picture;
        // A picture that cannot be loaded fails the assertion with its id instead of comparing
        // against nothing.
        if (!picture.loadResource(id, instance()))
            return ::testing::AssertionFailure() << "picture " << id << " is missing";
        int pictureWidth = 0;
        int pictureHeight = 0;
        picture.size(&pictureWidth, &pictureHeight);
        // A zero width or height means the picture's full size, so a call with only an id compares
        // the whole picture. The cell test passes 16 × 16 or 12 × 12 to compare only the part a
        // tile covers.
        width = width ? width : pictureWidth;
        height = height ? height : pictureHeight;
        MemoryDC source(backDC(), picture.handle());
        // The key is read once from the picture's pixel (0, 0). With transparent set, every pixel
        // of that colour is skipped, because the screen behind it is not the picture's.
        const COLORREF key = GetPixel(source.handle(), 0, 0);
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                const COLORREF want = GetPixel(source.handle(), px, py);
                if (transparent && want == key)
                    continue;
                // Picture pixel (px, py) must appear at back-buffer pixel (x + px, y + py). The
                // first mismatch ends the check, reporting both colours in hex and the place in
                // decimal.
                const COLORREF seen = GetPixel(backDC(), x + px, y + py);
                if (seen != want)
                    return ::testing::AssertionFailure()
                           << "picture " << id << " pixel (" << px << "," << py << ") is " << std::hex << want
                           << " but the screen shows " << seen << " at (" << std::dec << x + px << ","
                           << y + py << ")";
            }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult showsNumber(uint32_t value, int digits, int x, int y) {
        // Digits are checked from the rightmost: position i shows picture 3000 + value % 10, then
        // value /= 10. For example, 5 in two digits expects 3005 at x + 13 and 3000 at x, so a
        // leading zero must be drawn. Higher digits of value are never looked at.
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            if (auto shown = showsPicture(static_cast<uint16_t>(3000 + value % 10), x + i * kDigitPitch, y);
                !shown)
                return shown;
        return ::testing::AssertionSuccess();
    }

    // Marks the whole back buffer and takes the window as up to date, so only what is drawn next is invalid.
    void markBackBuffer() {
        // ValidateRect with a null rectangle empties the whole update region, so invalid()
        // afterwards reports only what the redraw under test invalidates.
        ValidateRect(mainWindow, nullptr);
        RECT all{0, 0, layout.windowWidth, layout.windowHeight};
        GdiObject brush(CreateSolidBrush(kMarker));
        FillRect(backDC(), &all, static_cast<HBRUSH>(brush.handle()));
    }
    // True where the pixel still holds kMarker, meaning nothing was drawn there after
    // markBackBuffer.
    bool marked(int x, int y) const { return GetPixel(backDC(), x, y) == kMarker; }
    bool nothingInvalid() const {
        RECT dirty{};
        // GetUpdateRect returns zero when the update region is empty. FALSE keeps it from erasing
        // the background, which would change the back buffer under test.
        return !GetUpdateRect(mainWindow, &dirty, FALSE);
    }
    RECT invalid() const {
        RECT dirty{};
        // The RECT starts zeroed, so an empty update region reads as (0,0,0,0), which is what the
        // no-such-actor case compares against.
        GetUpdateRect(mainWindow, &dirty, FALSE);
        return dirty;
    }
    // A maze cell (cx, cy) starts at pixel mazeLeft() + 12 * cx, mazeTop() + 12 * cy, as the cell
    // tests compute.
    int mazeLeft() const { return layout.mazeX; }
    int mazeTop() const { return layout.mazeY; }
};

// Formats a RECT as (left,top,right,bottom), so a failed EXPECT_EQ on rectangles prints both
// readably.
std::string text(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return out.str();
}

TEST_F(GameScreenDrawing, SpareLivesShowOneIconFewerThanTheLivesAndAtMostFive) {
    struct Case {
        uint8_t lives;
        int icons;
    };
    // Eight lives give five icons, not seven. The no-icon check for that case then looks at 6 + 16
    // * 5 = 86.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{8, 5}}) {
        SCOPED_TRACE(int(c.lives));
        progress.lives = c.lives;
        // A full redraw is needed because a Lives request alone draws nothing (see
        // LivesAloneDrawNothing).
        screen->redraw(RedrawFlags::All, 0);
        for (int i = 0; i < c.icons; ++i)
            EXPECT_TRUE(showsPicture(111, 6 + 16 * i, 276)) << i;
        EXPECT_FALSE(showsPicture(111, 6 + 16 * c.icons, 276)) << "no icon after the last";
    }
    // The loop ends with lives at 8, so the fifth icon sits at 6 + 16 * 4 = 70.
    EXPECT_TRUE(showsPicture(111, 70, 276)) << "the fifth of eight lives";
}

TEST_F(GameScreenDrawing, ScoreShowsSixDigitsAndTheLevelTwo) {
    progress.score = 1234567;
    // The score box is at (158, 32). 1234567 has seven digits, and the six shown are its lowest,
    // 234567.
    screen->redraw(RedrawFlags::Score, 0);
    EXPECT_TRUE(showsNumber(234567, 6, 158, 32)) << "a seventh digit is dropped";
    // build(5) makes a fresh screen at level 5. Its first drawing shows the level in two digits at
    // (106, 279).
    build(5);
    EXPECT_TRUE(showsNumber(5, 2, 106, 279)) << "level 5 shows 05";
}

TEST_F(GameScreenDrawing, TheHiBoxShowsTheLargerOfTheBestScoreAndTheRunningScore) {
    // The cases below depend on the fixture's records table starting with a best score of 500.
    ASSERT_EQ(records->bestScore(), 500);
    struct Case {
        uint32_t score;
        uint32_t shown;
    };
    // Scores 0 and 499 are below 500, so the hi box at (5, 32) shows 500. 620 is above it and is
    // shown itself.
    for (const Case& c : {Case{0, 500}, Case{499, 500}, Case{620, 620}}) {
        progress.score = c.score;
        screen->redraw(RedrawFlags::All, 0);
        EXPECT_TRUE(showsNumber(c.shown, 6, 5, 32)) << c.score;
    }
}

TEST_F(GameScreenDrawing, TheLevelIconsRunFromRightToLeftOnePerBonusOfTheLevel) {
    build(3); // two bonus items of kind 1
    ASSERT_EQ(model->bonusesPerLevel, 2);
    ASSERT_EQ(model->bonusKind, 1);
    // Icons are 16 wide at y 276 and run leftward from x 221: 221, then 205, and 189 must stay
    // empty for two bonuses. The comparison skips key-colour pixels, since what lies behind them
    // differs.
    EXPECT_TRUE(showsPicture(452, 221, 276, 16, 16, true));
    EXPECT_TRUE(showsPicture(452, 205, 276, 16, 16, true));
    EXPECT_FALSE(showsPicture(452, 189, 276, 16, 16, true)) << "only two";
}

TEST_F(GameScreenDrawing, AWallFillsItsCellAndEveryOtherTileOverhangsItByTwoPixels) {
    struct Wanted {
        const char* what;
        bool wall;
    };
    for (const Wanted& w : {Wanted{"wall", true}, Wanted{"open", false}}) {
        SCOPED_TRACE(w.what);
        // The first cell of that kind in the level's maze.
        int cx = -1;
        int cy = -1;
        // Searches column by column inside the border (1 to kWidth - 2, 1 to kHeight - 2). Testing
        // cx < 0 in both loop conditions ends both loops at the first match.
        for (int x = 1; x < MazeGrid::kWidth - 1 && cx < 0; ++x)
            for (int y = 1; y < MazeGrid::kHeight - 1 && cx < 0; ++y)
                if ((model->maze.kindAt(x, y) == CellKind::Wall) == w.wall) {
                    cx = x;
                    cy = y;
                }
        ASSERT_GE(cx, 0);
        markBackBuffer();
        // A Cell request packs the column into the low 16 bits and the row into the high 16; for
        // example, cell (3, 4) is 3 | 4 << 16 = 0x40003.
        screen->redraw(RedrawFlags::Cell, RedrawParam(cx | cy << 16));
        // A wall covers exactly its 12 × 12 cell. Any other tile is 16 × 16 and starts 2 pixels up
        // and left, so an open cell (3, 4) starts at mazeLeft() + 34, mazeTop() + 46.
        const int margin = w.wall ? 0 : 2;
        const int size = 12 + 2 * margin;
        const int left = mazeLeft() + 12 * cx - margin;
        const int top = mazeTop() + 12 * cy - margin;
        EXPECT_TRUE(showsPicture(model->maze.cellTileBitmapId(cx, cy), left, top, size, size));
        // Marker pixels just left of, just right of and just below the tile show that nothing was
        // drawn beyond it.
        EXPECT_TRUE(marked(left - 1, top) && marked(left + size, top) && marked(left, top + size))
            << "nothing drawn beside the tile";
        // Only the tile's own rectangle may be invalid, no larger.
        EXPECT_EQ(text(invalid()), text(RECT{left, top, left + size, top + size}));
    }
}

TEST_F(GameScreenDrawing, CellThreeFourOfThePortraitLayoutSitsAtItsPixelPlace) {
    // Cell (3, 4): a 16 × 16 open tile at (34, 93), or a 12 × 12 wall at (36, 95).
    const bool wall = model->maze.kindAt(3, 4) == CellKind::Wall;
    markBackBuffer();
    screen->redraw(RedrawFlags::Cell, RedrawParam(3 | 4 << 16));
    // These rectangles put the maze origin at (0, 47): a wall starts at 0 + 12 * 3 = 36 and 47 +
    // 12 * 4 = 95. An open tile starts 2 pixels earlier at (34, 93) and is 16 wide.
    EXPECT_EQ(text(invalid()), wall ? text(RECT{36, 95, 48, 107}) : text(RECT{34, 93, 50, 109}));
}

TEST_F(GameScreenDrawing, ACellOutsideTheGridDrawsNothing) {
    markBackBuffer();
    // Each parameter names a column or row the test takes to lie past the grid. The last one sets
    // all 32 bits.
    for (RedrawParam cell : {RedrawParam(255 | 4 << 16), RedrawParam(5 | 19 << 16), RedrawParam(20 | 3 << 16),
                             RedrawParam(0xFFFF | 0xFFFFu << 16)})
        screen->redraw(RedrawFlags::Cell, cell);
    EXPECT_TRUE(nothingInvalid());
    // A pixel inside the maze (row 4 of column 0) still holds the marker.
    EXPECT_TRUE(marked(mazeLeft(), mazeTop() + 48));
}

TEST_F(GameScreenDrawing, ASpriteIsCutAtTheMazesRightEdgeAndPastItDrawsNothing) {
    player()->setAxisPosition(230);
    ASSERT_EQ(player()->pixelX(), 230);
    // Sprites are drawn in a 16 × 16 box starting 2 pixels above and left of the actor's pixel
    // position.
    const int top = mazeTop() + player()->pixelY() - 2;
    markBackBuffer();
    // actorParameter(0) selects the player. Elsewhere the tests pair actorParameter(i + 1) with
    // ghost(i).
    screen->redraw(RedrawFlags::Actors, RedrawFlags::actorParameter(0));
    // The box starts at 230 - 2 = 228 with the maze at x 0. Only 10 of its 16 columns (228 to 237)
    // are drawn, so the cut falls at x 238.
    EXPECT_TRUE(showsPicture(player()->spriteId(), 228, top, 10, 16));
    EXPECT_EQ(text(invalid()), text(RECT{228, top, 238, top + 16}));
    EXPECT_TRUE(marked(238, top + 8));

    // At 240 the box would start at 238, exactly at the cut, so nothing is drawn and nothing is
    // invalidated.
    player()->setAxisPosition(240);
    ASSERT_EQ(player()->pixelX(), 240);
    markBackBuffer();
    screen->redraw(RedrawFlags::Actors, RedrawFlags::actorParameter(0));
    EXPECT_TRUE(nothingInvalid());
}

TEST_F(GameScreenDrawing, AnActorsRequestDrawsTheNamedActorOrAllOfThem) {
    // Re-marks the buffer before each request, so the returned rectangle covers only that
    // request's drawing.
    auto invalidAfter = [&](RedrawParam parameter) {
        markBackBuffer();
        screen->redraw(RedrawFlags::Actors, parameter);
        return text(invalid());
    };
    auto box = [&](const Actor* actor) {
        const int x = mazeLeft() + actor->pixelX() - 2;
        const int y = mazeTop() + actor->pixelY() - 2;
        return RECT{x, y, x + 16, y + 16};
    };
    // Spread them apart, so each draws alone.
    for (int i = 0; i < model->actors.count(); ++i)
        model->actorAt(i)->placeAtCell(CellPoint{uint8_t(2 + 4 * i), uint8_t(3)});
    EXPECT_EQ(invalidAfter(RedrawFlags::actorParameter(2)), text(box(ghost(1))));
    EXPECT_TRUE(showsPicture(ghost(1)->spriteId(), box(ghost(1)).left, box(ghost(1)).top));
    RECT all = box(player());
    all.right = box(model->actorAt(model->actors.count() - 1)).right;
    // The raw parameter 0, unlike actorParameter(0), draws every actor. With all of them on one
    // row, the invalid box runs from the player's left edge to the last actor's right edge.
    EXPECT_EQ(invalidAfter(0), text(all));
    EXPECT_EQ(invalidAfter(RedrawFlags::actorParameter(40)), text(RECT{})) << "no such actor: nothing";
}

TEST_F(GameScreenDrawing, TheEyesShowTheMazeFloorInTheirTwoExtraRowsAndColumns) {
    ghost(0)->placeAtCell(CellPoint{5, 3});
    // Eaten mode switches the ghost's sprite to the picture asserted below to be 14 wide.
    ghost(0)->mode = GhostMode::Eaten;
    const uint16_t eyes = ghost(0)->spriteId();
    Bitmap picture;
    ASSERT_TRUE(picture.loadResource(eyes, instance()));
    int width = 0;
    int height = 0;
    picture.size(&width, &height);
    ASSERT_EQ(width, 14);
    markBackBuffer();
    screen->redraw(RedrawFlags::Actors, RedrawFlags::actorParameter(1));
    // Cell (5, 3) is maze pixel (12 * 5, 12 * 3) = (60, 36), and the sprite box starts 2 pixels up
    // and left of it.
    const int x = mazeLeft() + 60 - 2;
    const int y = mazeTop() + 36 - 2;
    EXPECT_TRUE(showsPicture(eyes, x, y));
    Bitmap floor;
    ASSERT_TRUE(floor.loadResource(MazeGrid::kFloorTile, instance()));
    MemoryDC floorDC(backDC(), floor.handle());
    // The box is 16 pixels square but the picture is smaller. Column 15 and row 14 of the box must
    // show the floor tile's pixels at the same offsets.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(GetPixel(backDC(), x + 15, y + i), GetPixel(floorDC.handle(), 15, i))
            << "column 15, row " << i;
        EXPECT_EQ(GetPixel(backDC(), x + i, y + 14), GetPixel(floorDC.handle(), i, 14))
            << "row 14, column " << i;
    }
}

TEST_F(GameScreenDrawing, ThePointsPopUpShowsTheLastGhostsPointsOverItsCell) {
    model->ghostsEaten = 2;
    markBackBuffer();
    // The parameter packs maze pixel x 60 low and y 36 high. The popup is drawn 2 pixels up and
    // left, at mazeLeft() + 58, mazeTop() + 34.
    screen->redraw(RedrawFlags::PointsPopup, RedrawParam(60 | 36 << 16));
    EXPECT_TRUE(showsPicture(481, mazeLeft() + 58, mazeTop() + 34));

    // With no ghost eaten, there is no last ghost whose points could be shown, so the request
    // draws nothing.
    model->ghostsEaten = 0;
    markBackBuffer();
    screen->redraw(RedrawFlags::PointsPopup, RedrawParam(60 | 36 << 16));
    EXPECT_TRUE(nothingInvalid());
}

TEST_F(GameScreenDrawing, LivesAloneDrawNothing) {
    progress.lives = 5;
    markBackBuffer();
    screen->redraw(RedrawFlags::Lives, 0);
    EXPECT_TRUE(nothingInvalid());
    // (8, 280) lies inside where the first spare-life icon goes, and it stays marked.
    EXPECT_TRUE(marked(8, 280));
}

TEST_F(GameScreenDrawing, FpsAndHeartbeatDrawOnlyTheRateTheHeartbeatAndTakeOneTap) {
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        // Each case rebuilds so the screen reads the changed FPS setting.
        settings.iShowFPS = shown;
        build();
        start();
        frames(1);
        markBackBuffer();
        const POINT p = playerPoint();
        for (int i = 0; i < 2; ++i)
            tapClient(p.x + 30, p.y); // steering taps: handling one draws nothing
        session.runUntilIdle();
        // Both taps wait in the queue; a running game handles taps only when it draws.
        ASSERT_EQ(screen->tapQueue().count(), 2u);
        screen->redraw(RedrawFlags::Fps | RedrawFlags::Heartbeat, 0);
        // One Fps|Heartbeat redraw takes exactly one tap off the queue, 2 becoming 1.
        EXPECT_EQ(screen->tapQueue().count(), 1u);
        // The heartbeat alone invalidates (100,100,105,105). With the rate shown, the region grows
        // to (0,50,105,105).
        EXPECT_EQ(text(invalid()), shown ? text(RECT{0, 50, 105, 105}) : text(RECT{100, 100, 105, 105}));
        EXPECT_EQ(marked(15, 57), !shown) << "the rate is drawn in its box";
        EXPECT_TRUE(marked(102, 102)) << "the heartbeat draws nothing";
        // (40, 57) stays marked even with the rate shown, so the rate does not fill its whole box.
        EXPECT_TRUE(marked(40, 57));
    }
}

TEST_F(GameScreenDrawing, EachBannerSitsInTheMiddleOfTheMaze) {
    build();
    // build without start leaves the screen in Ready, with the ready banner at (67, 153).
    EXPECT_TRUE(showsPicture(1102, 67, 153)) << "ready";
    start();
    command(GameScreen::kCommandPause);
    EXPECT_TRUE(showsPicture(1101, 93, 153)) << "paused";
    command(GameScreen::kCommandPause);
    // Setting levelOver followed by one frame gives the game-over banner. The won banner, at (59,
    // 149), appears after the full redraw that follows setting gameWon.
    model->levelOver = 1;
    frames(1);
    EXPECT_TRUE(showsPicture(1100, 67, 153)) << "game over";
    model->gameWon = 1;
    screen->redraw(RedrawFlags::All, 0);
    EXPECT_TRUE(showsPicture(1103, 59, 149)) << "won";
}

TEST_F(GameScreenDrawing, ARunningGameShowsNoBannerAfterTheFullRedrawOfItsStart) {
    // SetUp's start() redrew the screen in full, and the ready banner is gone.
    EXPECT_FALSE(showsPicture(1102, 67, 153));
}

TEST_F(GameScreenDrawing, ARedrawBeforeTheScreenIsCreatedDrawsNothingAndDoesNotFail) {
    deleteScreen();
    model = std::make_unique<GameModel>();
    screen = std::make_unique<GameScreen>();
    // The model gets the screen as its view before create(). Redraws of every listed kind must
    // then neither draw nor fail, and create's own drawing still shows the ready banner.
    model->setView(screen.get()); // linked before either is set up
    model->init(&settings, &progress, records.get(), instance(), &sound);
    for (uint32_t flags : {RedrawFlags::All, RedrawFlags::Cell, RedrawFlags::Actors, RedrawFlags::Heartbeat})
        screen->redraw(flags, 0);
    screen->create(instance(), mainWindow, model.get(), &layout);
    EXPECT_TRUE(showsPicture(1102, 67, 153));
}

TEST_F(GameScreenDrawing, AHundredScreensMadeAndDeletedLeaveNoPictureOrWindowBehind) {
    deleteScreen();
    // The counts are taken after the fixture's own screen is gone, so the 100 cycles must return
    // to exactly these numbers.
    const size_t objectsBefore = platform::gdiLiveObjectCount();
    const size_t windowsBefore = session.windows().size();
    for (int i = 0; i < 100; ++i) {
        // Levels 1 to 22 in turn (1 + i % 22), each built, started, ticked twice and deleted.
        build(1 + i % 22);
        start();
        frames(2);
        deleteScreen();
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), objectsBefore);
    EXPECT_EQ(session.windows().size(), windowsBefore);
}

} // namespace
