// The end of the last level: a cleared level 22 ends the game with the completion page first, and no
// level above 22 ever starts or enters the champions table, whatever the progress holds.

#include "GameFlowWorld.h"

namespace {

using flowtest::FlowWorld;

class GameFlowLastLevelTest : public testing::Test {
protected:
    void SetUp() override {
        world.start();
        world.openMainMenu();
        world.startNewGame();
    }

    App& app() { return *world.app; }
    GameScreen* game() { return world.app->game(); }

    FlowWorld world;
};

TEST_F(GameFlowLastLevelTest, ClearingLevelTwentyTwoShowsTheCompletionPageThenThePromptAndTheChampions) {
    // Level 21 as the progress has it; its clearing brings level 22.
    app().progress().level = 21;
    world.clearTheLevel();
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(game()->gameModel()->level, 22);
    app().progress().score = 900;

    world.clearTheLevel();
    ASSERT_NE(game(), nullptr) << "the won level stays on the screen";
    EXPECT_EQ(game()->state(), GameState::Over);
    EXPECT_EQ(game()->gameModel()->gameWon, 1);
    EXPECT_EQ(app().settings()->m_iGamePass, 1);
    world.frames(1); // the banner drawn by the last tick reaches the window at the next paint
    EXPECT_TRUE(world.saveScreenshot("flow-level22-won.png"));

    world.key(VK_SPACE);
    auto* page = world.app->current<AboutScreen>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->showsCompletion());
    world.frames(5);
    EXPECT_TRUE(world.saveScreenshot("flow-completion-page.png"));

    bool asked = false;
    world.session.whenWaiting([&] {
        asked = world.app->current<MainMenuScreen>() != nullptr;
        world.session.type(u"Ace");
    });
    world.session.whenWaiting([&] { world.session.key(VK_RETURN); });
    world.tapWindow(page->okButton().handle());
    world.frames(2);

    EXPECT_TRUE(asked) << "the prompt over the main menu";
    ASSERT_NE(world.app->current<ChampionsScreen>(), nullptr);
    const RecordsTable& table = *app().recordsTable();
    EXPECT_EQ(world.nameInRow(table, 0), u"Ace");
    EXPECT_EQ(world.valueInRow(table, 0, RecordsTable::kLevelColumn), 22);
    EXPECT_EQ(world.app->gameLevels, (std::vector<int>{1, 22}));

    world.tapWindow(world.app->current<ChampionsScreen>()->okButton().handle());
    world.startNewGame();
    EXPECT_EQ(game()->gameModel()->level, 1);
    EXPECT_EQ(app().progress().lives, 3);
    EXPECT_EQ(app().progress().score, 0u);
}

struct PassingCase {
    const char* name;
    uint8_t level;
    uint8_t cleared;
};

void PrintTo(const PassingCase& c, std::ostream* out) {
    *out << c.name;
}

class GameFlowPastTheLastLevel : public GameFlowLastLevelTest,
                                 public testing::WithParamInterface<PassingCase> {};

// However the progress came to it, a game screen ending with a level of 22 or more takes the game-over
// branch: the champions, the prompt, and 22 as the level in the table.
TEST_P(GameFlowPastTheLastLevel, EndsTheGameAndStoresLevelTwentyTwo) {
    const PassingCase& c = GetParam();
    app().progress().level = c.level;
    app().progress().levelCleared = c.cleared;
    app().progress().score = 900;
    world.session.answerNext(IDOK, u"Max");

    // The game screen ends with 1, and the loop's step after that message follows.
    game()->endScreen(1, 0, 0);
    world.app->processScreenStack();
    world.frames(2);

    ASSERT_NE(world.app->current<ChampionsScreen>(), nullptr);
    EXPECT_EQ(world.app->gameLevels, (std::vector<int>{1})) << "no further game screen";
    const RecordsTable& table = *app().recordsTable();
    EXPECT_EQ(world.nameInRow(table, 0), u"Max");
    EXPECT_EQ(world.valueInRow(table, 0, RecordsTable::kLevelColumn), 22);
    EXPECT_EQ(app().progress().level, 1) << "the progress is reset for the next game";
    EXPECT_EQ(app().progress().levelCleared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GameFlowPastTheLastLevel,
    testing::Values(PassingCase{"Level22Cleared", 22, 1}, PassingCase{"Level23Cleared", 23, 1},
                    PassingCase{"Level200Cleared", 200, 1}, PassingCase{"Level40Lost", 40, 0}),
    [](const testing::TestParamInfo<PassingCase>& testCase) { return testCase.param.name; });

} // namespace
