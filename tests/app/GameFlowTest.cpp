// The game flow of the whole program: a cleared level leads to the next with lives and score kept, a
// lost game to the champions (with the name prompt over the main menu when the result ranks), and a
// new game asked for during play and then cancelled changes nothing.

#include "GameFlowWorld.h"
#include "ScriptedPlayer.h"

#include "game/DotSeeker.h"

namespace {

using flowtest::FlowWorld;
using flowtest::ScriptedPlayer;

// One row of the records table as the tests compare it; the defaulted == compares name, level and
// score in turn, so whole vectors of rows can be checked with one EXPECT_EQ.
struct TableRow {
    std::u16string name;
    int32_t level;
    int32_t score;
    bool operator==(const TableRow&) const = default;
};

// Found by googletest through argument-dependent lookup, so a failed row comparison prints the
// name as text along with both numbers instead of raw bytes.
void PrintTo(const TableRow& row, std::ostream* out) {
    *out << "{" << testing::PrintToString(row.name) << ", level " << row.level << ", score " << row.score
         << "}";
}

// Unlike the last-level fixture, no game is started here, so a test can look at the main menu
// first (as the banner test does) and then calls startNewGame itself.
class GameFlowTest : public testing::Test {
protected:
    // A started program at the main menu.
    void SetUp() override {
        world.start();
        world.openMainMenu();
    }

    App& app() { return *world.app; }
    GameScreen* game() { return world.app->game(); }

    // The player heads for dots for a while, so the score is a real one.
    void eatSomeDots(int frameCount) {
        gametest::DotSeeker seeker;
        // The loop ends early once the game screen is gone or leaves Running, for example when a
        // ghost catches the player, so frameCount is only an upper bound.
        for (int i = 0; i < frameCount && game() && game()->state() == GameState::Running; ++i) {
            const Direction way = seeker.steer(*game()->gameModel(), *game()->gameModel()->findPlayer());
            // A key is sent only when the seeker's way differs from the one already requested, so
            // a held course is not pressed again each frame.
            if (way != game()->requestedDirection())
                world.session.key(ScriptedPlayer::keyFor(way));
            world.frames(1);
        }
    }

    // A row of pixels across the main menu's title banner, as the screen shows it now.
    std::vector<uint32_t> bannerRow() const {
        // Row 20 is given in client coordinates and moved to screen coordinates, because
        // session.pixel reads the whole screen.
        POINT origin{0, kBannerRowY};
        ClientToScreen(world.app->handle(), &origin);
        std::vector<uint32_t> pixels;
        for (int x = 0; x < world.layout.windowWidth; ++x)
            pixels.push_back(world.session.pixel(origin.x + x, origin.y));
        return pixels;
    }
    static constexpr int kBannerRowY = 20;

    std::vector<TableRow> tableRows() {
        std::vector<TableRow> rows;
        const RecordsTable& table = *app().recordsTable();
        // Ten rows are read whatever the table holds; a cell that intCell does not write stays at
        // valueInRow's -1.
        for (int32_t r = 0; r < 10; ++r)
            rows.push_back(TableRow{world.nameInRow(table, r),
                                    world.valueInRow(table, r, RecordsTable::kLevelColumn),
                                    world.valueInRow(table, r, RecordsTable::kScoreColumn)});
        return rows;
    }

    FlowWorld world;
};

TEST_F(GameFlowTest, ClearingLevelFiveWithTwoLivesLeftStartsLevelSixWithTheSameLivesAndScoreInReady) {
    world.startNewGame();
    // Levels 1 to 4 are cleared without play, so level 5 starts with all three lives and a score
    // of zero.
    for (int level = 1; level <= 4; ++level) {
        ASSERT_EQ(game()->gameModel()->level, level);
        world.clearTheLevel();
    }
    ASSERT_EQ(game()->gameModel()->level, 5);
    world.playPastTheFreeze();
    eatSomeDots(150);
    // Caught once with dots eaten: level 5 waits in Ready with one life gone and a score above
    // zero.
    world.catchThePlayer();
    ASSERT_EQ(game()->state(), GameState::Ready);
    const GameProgress before = app().progress();
    ASSERT_EQ(before.lives, 2);
    ASSERT_GT(before.score, 0u);
    // A new screen may sit at the old one's address, so only this count shows that a level-6
    // screen was really built.
    const int gameScreens = world.app->builtCount(ScreenKind::Game);

    world.clearTheLevel();

    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(world.app->builtCount(ScreenKind::Game), gameScreens + 1);
    EXPECT_EQ(game()->gameModel()->level, 6);
    EXPECT_EQ(app().progress().level, 6);
    EXPECT_EQ(app().progress().lives, 2);
    EXPECT_EQ(app().progress().score, before.score);
    EXPECT_EQ(app().progress().nextExtraLife, before.nextExtraLife);
    EXPECT_EQ(app().progress().levelCleared, 0);
    EXPECT_EQ(game()->state(), GameState::Ready);
    // One entry per game screen built: one screen for each level, with none built twice.
    EXPECT_EQ(world.app->gameLevels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The main menu waits below the game, above the splash screen.
    ASSERT_EQ(app().screenStack().depth(), 2);
    EXPECT_EQ(app().screenStack().pairAt(0)->screen->kind(), ScreenKind::MainMenu);
    EXPECT_TRUE(world.saveScreenshot("flow-level6-ready.png"));
}

TEST_F(GameFlowTest, LosingTheLastLifeBelowTheTableShowsTheChampionsUnchangedAndTheNextGameStartsAfresh) {
    world.startNewGame();
    world.playPastTheFreeze();
    world.clearTheLevel();
    world.playPastTheFreeze();
    const std::vector<TableRow> tableBefore = tableRows();
    // Below the last row's 50.
    app().progress().score = 20;
    app().progress().lives = 1;
    world.catchThePlayer();
    ASSERT_EQ(game()->state(), GameState::Over);
    ASSERT_LT(app().progress().score, 50u);

    bool asked = false;
    // This runs only if something waits for input, such as the name prompt; Escape would then
    // dismiss it, and asked records that it ran at all.
    world.session.whenWaiting([&] {
        asked = true;
        world.session.key(VK_ESCAPE);
    });
    world.key('A');

    EXPECT_FALSE(asked) << "no name prompt for a result below the table";
    ASSERT_NE(world.app->current<ChampionsScreen>(), nullptr);
    EXPECT_EQ(tableRows(), tableBefore);

    world.tapWindow(world.app->current<ChampionsScreen>()->okButton().handle());
    ASSERT_NE(world.app->current<MainMenuScreen>(), nullptr);
    world.startNewGame();
    EXPECT_EQ(game()->gameModel()->level, 1);
    EXPECT_EQ(app().progress().level, 1);
    EXPECT_EQ(app().progress().lives, 3);
    EXPECT_EQ(app().progress().score, 0u);
    // The first game's levels 1 and 2, then level 1 of the new game.
    EXPECT_EQ(world.app->gameLevels, (std::vector<int>{1, 2, 1}));
}

TEST_F(GameFlowTest, LosingTheLastLifeAboveEveryRowAsksTheNameOverTheMainMenuAndExitStoresIt) {
    // Taken at the main menu before the game starts, to compare with the pixels shown under the
    // prompt later.
    const std::vector<uint32_t> menuBanner = bannerRow();
    world.startNewGame();
    world.playPastTheFreeze();
    // Above the first row's 500, below the first extra life.
    app().progress().score = 900;
    app().progress().lives = 1;
    world.catchThePlayer();
    ASSERT_EQ(game()->state(), GameState::Over);
    // Kept as int32_t because the table's cells are read as int32_t.
    const auto score = static_cast<int32_t>(app().progress().score);

    bool asked = false;
    bool overTheMenu = false;
    bool championsYet = true;
    bool menuDrawn = false;
    std::u16string caption;
    // The two callbacks are queued in order: this one answers the first wait by typing the name,
    // the next one presses Enter.
    world.session.whenWaiting([&] {
        asked = true;
        overTheMenu = world.app->current<MainMenuScreen>() != nullptr;
        championsYet = world.app->current<ChampionsScreen>() != nullptr;
        // Zero-filled, so caption ends properly even if GetWindowTextW copies nothing.
        WCHAR text[64] = {};
        GetWindowTextW(world.session.topDialog(), text, 64);
        caption = text;
        world.session.type(u"Zed");
    });
    // One frame later: what the player sees while typing.
    world.session.whenWaiting([&] {
        menuDrawn = bannerRow() == menuBanner;
        EXPECT_TRUE(world.saveScreenshot("flow-name-prompt-over-menu.png"));
        world.session.key(VK_RETURN);
    });
    world.key('A');

    ASSERT_TRUE(asked);
    EXPECT_EQ(caption, u"Enter your name");
    EXPECT_TRUE(overTheMenu);
    EXPECT_FALSE(championsYet) << "the prompt comes before the champions screen";
    EXPECT_TRUE(menuDrawn) << "the main menu shows under the prompt";
    ASSERT_NE(world.app->current<ChampionsScreen>(), nullptr);
    EXPECT_EQ(tableRows()[0], (TableRow{u"Zed", 1, score}));
    // The former first row ("User", level 1, 500) moves down one place under the new one.
    EXPECT_EQ(tableRows()[1], (TableRow{u"User", 1, 500}));
    world.frames(5);
    EXPECT_TRUE(world.saveScreenshot("flow-champions-new-row.png"));

    world.exitProgram();
    // Built after exitProgram has reloaded the store, so it reads what the next run of the program
    // would find.
    RecordsTable stored(nullptr, nullptr, nullptr);
    stored.loadFromRegistry();
    EXPECT_EQ(world.nameInRow(stored, 0), u"Zed");
    EXPECT_EQ(world.valueInRow(stored, 0, RecordsTable::kScoreColumn), score);
    EXPECT_EQ(world.valueInRow(stored, 0, RecordsTable::kLevelColumn), 1);
}

TEST_F(GameFlowTest, ANewGameCancelledAtTheQuestionAndThenAClearedLevelKeepsLivesAndScore) {
    // With confirmations on, Start new game asks first, and answerNext decides the answer.
    world.settings.confirmations = 1;
    world.startNewGame();
    world.playPastTheFreeze();
    eatSomeDots(150);
    world.catchThePlayer();
    // Space takes the caught game from Ready back to Running, so the question comes during play.
    world.key(VK_SPACE);
    const GameProgress before = app().progress();
    ASSERT_EQ(before.lives, 2);
    ASSERT_GT(before.score, 0u);
    const int gameScreens = world.app->builtCount(ScreenKind::Game);

    world.session.answerNext(IDCANCEL);
    world.chooseMenu(u"Game/Start new game");
    // Same count: the cancelled question built no level-1 screen.
    ASSERT_EQ(world.app->builtCount(ScreenKind::Game), gameScreens) << "Cancel keeps the game";
    world.clearTheLevel();

    ASSERT_EQ(world.app->builtCount(ScreenKind::Game), gameScreens + 1);
    EXPECT_EQ(app().progress().level, 2);
    EXPECT_EQ(app().progress().lives, 2);
    EXPECT_EQ(app().progress().score, before.score);
    // No level 1 between 1 and 2: the cancelled new game left no trace in the flow.
    EXPECT_EQ(world.app->gameLevels, (std::vector<int>{1, 2}));
}

TEST_F(GameFlowTest, ANewGameConfirmedDuringPlayStartsAgainAtLevelOne) {
    world.settings.confirmations = 1;
    world.startNewGame();
    world.clearTheLevel();
    world.playPastTheFreeze();
    eatSomeDots(100);
    world.catchThePlayer();
    // One level cleared, so a reset to level 1 can be told apart from what was there.
    ASSERT_EQ(app().progress().level, 2);

    world.session.answerNext(IDOK);
    world.chooseMenu(u"Game/Start new game");

    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->gameModel()->level, 1);
    EXPECT_EQ(app().progress().lives, 3);
    EXPECT_EQ(app().progress().score, 0u);
    EXPECT_EQ(game()->state(), GameState::Ready);
    // Levels 1 and 2 of the first game, then level 1 of the confirmed new one.
    EXPECT_EQ(world.app->gameLevels, (std::vector<int>{1, 2, 1}));
}

} // namespace
