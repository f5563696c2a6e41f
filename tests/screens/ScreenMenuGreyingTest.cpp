// Each of the three screens greys, when a menu opens, the entries that make no sense on it and
// enables those that do; every other entry keeps its state.

#include "ScreensTestSupport.h"

#include "screens/ScreenCommands.h"

namespace {

using screentest::ScreensTest;

constexpr WORD kMenuId = 14000;

TEST_F(ScreensTest, EachScreenGreysWhatItCannotTakeAndLeavesOtherEntriesAlone) {
    struct Case {
        const char* screen;
        uint16_t opens; // 0: the main menu itself
        std::vector<uint16_t> greyed;
        std::vector<uint16_t> enabled;
    };
    const Case cases[] = {
        {"main menu", 0, {AppScreen::kCommandPause, 1226}, {1201, 1202, 1208}},
        {"champions", 1202, {1202, AppScreen::kCommandPause, 1226, 1201}, {1208}},
        {"about", 1208, {1202, AppScreen::kCommandPause, 1226, 1201, 1208}, {}},
    };
    openMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        if (c.opens)
            command(c.opens);
        HMENU menu = LoadMenuW(app.instance(), MAKEINTRESOURCEW(kMenuId));
        ASSERT_NE(menu, nullptr);
        // Each entry starts in the state opposite to the one the screen must give it.
        for (uint16_t id : c.greyed)
            EnableMenuItem(menu, id, MF_BYCOMMAND | MF_ENABLED);
        for (uint16_t id : c.enabled)
            EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, kCommandOptions, MF_BYCOMMAND | MF_GRAYED);

        EXPECT_EQ(SendMessageW(app.handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0), 0);
        for (uint16_t id : c.greyed)
            EXPECT_TRUE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id << " should be greyed";
        for (uint16_t id : c.enabled)
            EXPECT_FALSE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id << " should be enabled";
        EXPECT_TRUE(GetMenuState(menu, kCommandOptions, MF_BYCOMMAND) & MF_GRAYED)
            << "an entry of no concern";
        EXPECT_FALSE(GetMenuState(menu, FrameWindow::kCommandExit, MF_BYCOMMAND) & MF_GRAYED);
        DestroyMenu(menu);
        if (c.opens)
            command(kCommandOk);
    }
}

TEST_F(ScreensTest, OnTheMainMenuPauseCannotBeChosenButAboutCan) {
    openMainMenu();
    std::string error;
    EXPECT_FALSE(session.chooseMenu(u"Game/Pause", &error));
    EXPECT_FALSE(session.chooseMenu(u"Game/Switch to Menu", &error));
    EXPECT_TRUE(session.chooseMenu(u"Help/About...", &error)) << error;
    settle();
    EXPECT_NE(current<AboutScreen>(), nullptr);
}

} // namespace
