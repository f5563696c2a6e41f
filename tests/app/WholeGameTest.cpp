// The whole game as a player runs it: a scripted player with Immortality and Observation switched on
// in the stored settings plays from level 1 to the win of level 22, through the completion page, the
// name prompt and the champions screen, back to the main menu. Every level comes once and none after
// the last; nothing the run made is left behind; the same seed gives the same game.

#include "ScriptedPlayer.h"

#include "support/LiveThings.h"

namespace {

using flowtest::FlowWorld;
using flowtest::ScriptedPlayer;
using testsupport::LiveThings;

// Far more frames than the whole game takes with Observation on.
constexpr int kFrameLimit = 20000;
constexpr unsigned kSeed = 20261214;

struct WholeGame {
    std::vector<int> levels;
    // The score as each level's screen was built.
    std::vector<uint32_t> scores;
    // The row the game earned: its name, level and score.
    std::u16string name;
    int32_t level = 0;
    int32_t score = 0;
    // The score on the completion page.
    uint32_t finalScore = 0;
    int prompts = 0;
    int completionPages = 0;
    uint32_t endTime = 0;
    bool backAtTheMenu = false;
    LiveThings atTheMenuBefore;
    LiveThings atTheMenuAfter;

    // The same game: the counts of live things are compared on their own.
    bool sameGame(const WholeGame& other) const {
        return levels == other.levels && scores == other.scores && finalScore == other.finalScore &&
               name == other.name && level == other.level && score == other.score &&
               prompts == other.prompts && completionPages == other.completionPages &&
               endTime == other.endTime;
    }
};

WholeGame playTheWholeGame(unsigned seed, bool pictures) {
    WholeGame game;
    FlowWorld world;
    world.settings.m_iImmortal = 1;
    world.settings.m_iObserver = 1;
    // A table of earlier short games, so the won game's row is the first one shown.
    RecordsTable earlier(nullptr, nullptr, nullptr);
    for (int32_t row = 0; row < 10; ++row)
        earlier.setRow(u"Earlier", 9 - row, 1, row);
    earlier.saveToRegistry();
    srand15(seed);
    world.start();

    ScriptedPlayer player(world, u"Robo");
    player.startsGames = false;
    world.playUntil(
        [&] {
            player.act();
            return world.app->current<MainMenuScreen>() != nullptr;
        },
        100);
    world.frames(10);
    game.atTheMenuBefore = testsupport::liveThings(world.session);

    player.startsGames = true;
    player.onCompletionPage = [&] {
        ++game.completionPages;
        game.finalScore = world.app->progress().score;
        if (pictures) {
            EXPECT_TRUE(world.saveScreenshot("wholegame-completion-page.png"));
        }
    };
    player.onPrompt = [&] {
        EXPECT_NE(world.app->current<MainMenuScreen>(), nullptr) << "the prompt over the main menu";
        if (pictures) {
            EXPECT_TRUE(world.saveScreenshot("wholegame-name-prompt.png"));
        }
    };
    player.onChampions = [&] {
        // One game only: back at the main menu the player stops.
        player.startsGames = false;
        game.endTime = world.session.now();
        if (pictures) {
            EXPECT_TRUE(world.saveScreenshot("wholegame-champions.png"));
        }
    };
    int levelsSeen = 0;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        if (world.app->builtCount(ScreenKind::Game) != levelsSeen) {
            levelsSeen = world.app->builtCount(ScreenKind::Game);
            game.scores.push_back(world.app->progress().score);
        }
        if (player.gamesEnded > 0 && world.app->current<MainMenuScreen>()) {
            game.backAtTheMenu = true;
            break;
        }
        player.act();
        world.frames(1);
    }
    world.frames(10);
    game.atTheMenuAfter = testsupport::liveThings(world.session);
    game.levels = world.app->gameLevels;
    game.prompts = player.prompts;
    const RecordsTable& table = *world.app->recordsTable();
    game.name = world.nameInRow(table, 0);
    game.level = world.valueInRow(table, 0, RecordsTable::kLevelColumn);
    game.score = world.valueInRow(table, 0, RecordsTable::kScoreColumn);
    return game;
}

TEST(WholeGameTest, AScriptedPlayerWinsAllTwentyTwoLevelsTwiceAlikeAndLeavesNothingBehind) {
    const WholeGame first = playTheWholeGame(kSeed, true);

    ASSERT_TRUE(first.backAtTheMenu) << "the game did not come back to the main menu";
    std::vector<int> everyLevel;
    for (int level = 1; level <= 22; ++level)
        everyLevel.push_back(level);
    EXPECT_EQ(first.levels, everyLevel) << "each level once, and none after the last";
    EXPECT_EQ(first.completionPages, 1);
    EXPECT_EQ(first.prompts, 1);
    EXPECT_EQ(first.name, u"Robo") << "the typed name stands in the first row";
    EXPECT_EQ(first.level, 22);
    EXPECT_EQ(uint32_t(first.score), first.finalScore);

    // The window system makes a few things once per process on first use (the dialogs' font comes
    // with the first prompt), so the counts are compared in the second game.
    const WholeGame second = playTheWholeGame(kSeed, false);
    EXPECT_EQ(second.atTheMenuAfter, second.atTheMenuBefore) << "the game left things behind";
    EXPECT_TRUE(second.sameGame(first))
        << "the same seed and player gave another game: scores " << testing::PrintToString(first.scores)
        << " and " << testing::PrintToString(second.scores) << ", ended at " << first.endTime << " and "
        << second.endTime << " ms";
}

} // namespace
