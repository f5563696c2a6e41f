// An open menu: the owner hears WM_INITMENUPOPUP before each pop-up shows and WM_COMMAND for the
// chosen entry; greyed entries and separators do nothing; states stay; keys move through the menu;
// and the rest of the program keeps running while the menu waits.

#include "MenuTestSupport.h"

namespace {

class MenuTracking : public MenuTest {
protected:
    // Each test starts with the shell bar on a main window whose messages are recorded.
    MenuTracking() { start(); }

    // The pop-up windows on the screen now.
    int shownPopups() const {
        int count = 0;
        for (const platform::WindowInfo& w : session.windows())
            count += w.className == u"MenuPopup" && w.visible;
        return count;
    }
};

TEST_F(MenuTracking, ThePopUpIsAnnouncedBeforeItShowsAndTheChosenEntrySendsItsId) {
    // -1 stays if no announcement ever came.
    int popupsWhenAnnounced = -1;
    handler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Counts the pop-ups at the moment of the announcement, so a count of 0 proves the owner
        // hears of a pop-up before its window shows.
        if (message == WM_INITMENUPOPUP)
            popupsWhenAnnounced = shownPopups();
        return std::nullopt;
    };
    int popupsOpen = 0;
    play({tapButton(u"Game"), check([&] { popupsOpen = shownPopups(); }), tapEntry(u"Pause")});

    std::vector<RecordedMessage> got = menuMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_INITMENUPOPUP);
    EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(popup(0)));
    // The low word of lParam is the pop-up's position on the bar, 0 for Game.
    EXPECT_EQ(LOWORD(got[0].lParam), 0);
    EXPECT_EQ(got[1].message, WM_COMMAND);
    EXPECT_EQ(got[1].wParam, WPARAM{1206}); // high word 0
    EXPECT_EQ(popupsWhenAnnounced, 0);
    EXPECT_EQ(popupsOpen, 1);
    // After the choice, the pop-up is gone and tracking has ended.
    EXPECT_EQ(shownPopups(), 0);
    EXPECT_FALSE(tracker().tracking());
}

TEST_F(MenuTracking, GreyedEntriesAndSeparatorsSendNothingAndLeaveTheMenuOpen) {
    handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITMENUPOPUP)
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), 1206, MF_BYCOMMAND | MF_GRAYED);
        return std::nullopt;
    };
    bool openAfterGreyed = false, openAfterSeparator = false;
    RECT separator{};
    play({tapButton(u"Game"), tapEntry(u"Pause"), check([&] {
              openAfterGreyed = tracker().tracking();
              // Item 1 of the Game pop-up is its separator; its rectangle is kept for the next
              // step's tap.
              separator = tracker().shownItems(0)[1].screen;
          }),
          [&](platform::InputSink& sink) { tapRect(sink, separator); },
          check([&] { openAfterSeparator = tracker().tracking(); })});
    EXPECT_TRUE(openAfterGreyed);
    EXPECT_TRUE(openAfterSeparator);
    EXPECT_TRUE(commands().empty());
    // With its steps used up, play closed the menu by pressing Escape.
    EXPECT_FALSE(tracker().tracking());
}

TEST_F(MenuTracking, StatesSetByCommandStayAcrossOpeningsAndReachSubMenus) {
    int openings = 0;
    handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Only the first opening sets the states, so the second opening shows whether they stayed.
        if (message == WM_INITMENUPOPUP && openings++ == 0) {
            CheckMenuItem(reinterpret_cast<HMENU>(wParam), 1206, MF_BYCOMMAND | MF_CHECKED);
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), 1226, MF_BYCOMMAND | MF_GRAYED);
        }
        return std::nullopt;
    };
    // Escape ends the first opening without sending a command.
    play({tapButton(u"Game"), key(VK_ESCAPE)});
    // Greys 62002 from the bar's menu by command, two levels down.
    EnableMenuItem(menuBar().menu(), 62002, MF_BYCOMMAND | MF_GRAYED);

    std::vector<platform::MenuTracker::ShownItem> game, games;
    // The Game items are read while that pop-up is open, a tap on View then switches pop-ups, and
    // the sub-menu's items are read at depth 1.
    play({tapButton(u"Game"), check([&] { game = tracker().shownItems(0); }), tapButton(u"View"),
          tapEntry(u"Other Games"), check([&] { games = tracker().shownItems(1); })});
    ASSERT_EQ(game.size(), 6u);
    EXPECT_TRUE(game[2].checked);
    // Checked and greyed are separate states: Pause is checked yet still selectable, while 1226 at
    // index 3 is not.
    EXPECT_TRUE(game[2].selectable);
    EXPECT_FALSE(game[3].selectable);
    EXPECT_TRUE(game[0].selectable);
    ASSERT_EQ(games.size(), 6u);
    // Index 1 holds 62002, second in the sub-menu's order.
    EXPECT_FALSE(games[1].selectable);
    EXPECT_TRUE(games[0].selectable);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTracking, TheSubMenuIsAnnouncedWithItsOwnHandleAndSendsTheChosenId) {
    play({tapButton(u"View"), tapEntry(u"Other Games"), tapEntry(u"Nomlet")});
    std::vector<RecordedMessage> got = menuMessages();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(popup(1)));
    EXPECT_EQ(got[1].message, WM_INITMENUPOPUP);
    EXPECT_EQ(got[1].wParam, reinterpret_cast<WPARAM>(GetSubMenu(popup(1), 3)));
    // The sub-menu's position within View, 3, becomes the low word of its lParam.
    EXPECT_EQ(LOWORD(got[1].lParam), 3);
    EXPECT_EQ(got[2].message, WM_COMMAND);
    EXPECT_EQ(got[2].wParam, WPARAM{62002});
}

TEST_F(MenuTracking, KeysMoveThroughEntriesPopUpsAndSubMenus) {
    struct Case {
        const char* what;
        std::vector<UINT> keys; // after a tap on "Game"
        std::vector<WPARAM> sent;
    };
    // Keys start on the Game pop-up with nothing highlighted. Left wraps round to Help at its
    // first entry, 61837. Right opens View at 61834, two presses of Down reach Other Games past
    // 1202, and in the sub-menu Escape returns there, so Up lands on 1202.
    const std::vector<Case> cases = {
        {"down enter chooses the first entry", {VK_DOWN, VK_RETURN}, {1201}},
        {"down skips the separator", {VK_DOWN, VK_DOWN, VK_RETURN}, {1206}},
        {"up wraps round to the last entry", {VK_UP, VK_RETURN}, {61833}},
        {"left opens the previous pop-up at its first entry", {VK_LEFT, VK_RETURN}, {61837}},
        {"right opens the next pop-up, right again the sub-menu",
         {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
         {62002}},
        {"escape closes just the sub-menu",
         {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN},
         {1202}},
        {"enter with nothing highlighted does nothing", {VK_RETURN, VK_ESCAPE}, {}},
        {"escape closes the menu", {VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        log().clear();
        std::vector<Step> steps{tapButton(u"Game")};
        for (UINT vk : c.keys)
            steps.push_back(key(vk));
        // Checks that the keys alone closed the menu, before play would press Escape.
        steps.push_back(check([&] { EXPECT_FALSE(tracker().tracking()) << c.what; }));
        play(steps);
        EXPECT_EQ(commands(), c.sent) << c.what;
    }
}

TEST_F(MenuTracking, EnterOnAGreyedEntrySendsNothing) {
    handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITMENUPOPUP)
            EnableMenuItem(reinterpret_cast<HMENU>(wParam), 1201, MF_BYCOMMAND | MF_GRAYED);
        return std::nullopt;
    };
    bool stillOpen = false;
    play(
        {tapButton(u"Game"), key(VK_DOWN), key(VK_RETURN), check([&] { stillOpen = tracker().tracking(); })});
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTracking, ATapOutsideClosesTheMenuAndReachesNoWindow) {
    play({tapButton(u"Help"), tapAt(120, 150), check([&] { EXPECT_FALSE(tracker().tracking()); })});
    // The tap that closes the menu is swallowed, so the main window gets no WM_LBUTTONDOWN.
    EXPECT_EQ(count(main, WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTracking, ATapOnAnotherBarButtonSwitchesPopUps) {
    play({tapButton(u"Game"), tapButton(u"Help"), tapEntry(u"About...")});
    std::vector<RecordedMessage> got = menuMessages();
    ASSERT_EQ(got.size(), 3u);
    // The first message announces Game, the second announces Help's pop-up at position 2, and the
    // third is About's command.
    EXPECT_EQ(got[1].wParam, reinterpret_cast<WPARAM>(popup(2)));
    EXPECT_EQ(got[2].wParam, WPARAM{1208});
}

TEST_F(MenuTracking, TheProgramKeepsPaintingAndItsTimersRunWhileTheMenuWaits) {
    constexpr UINT_PTR kTimer = 7;
    // A 10 ms timer; the clock step below moves 100 ms on, enough for it to fire while the menu
    // waits.
    SetTimer(main, kTimer, 10, nullptr);
    platform::VirtualClock& clock = session.driver().virtualClock();
    int timersWhileOpen = 0, paintsWhileOpen = 0;
    play({tapButton(u"Game"),
          [&](platform::InputSink&) {
              InvalidateRect(main, nullptr, FALSE);
              clock.setTickCount(clock.tickCount() + 100);
          },
          check([&] {
              timersWhileOpen = count(main, WM_TIMER);
              paintsWhileOpen = count(main, WM_PAINT);
          })});
    KillTimer(main, kTimer);
    EXPECT_GT(timersWhileOpen, 0);
    EXPECT_GT(paintsWhileOpen, 0);
}

TEST_F(MenuTracking, AQuitWhileTheMenuIsOpenClosesItAndReachesTheOuterLoop) {
    // The quit is posted from inside the menu's wait; the menu ends, and the quit still reaches
    // the session's loop with its code.
    play({tapButton(u"Game"), [](platform::InputSink&) { PostQuitMessage(3); }});
    EXPECT_FALSE(tracker().tracking());
    EXPECT_TRUE(session.quitReceived());
    EXPECT_EQ(session.quitCode(), 3);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTracking, TheMenuClosesWhenItsWindowIsDestroyedUnderIt) {
    play({tapButton(u"Game"), [&](platform::InputSink&) { DestroyWindow(main); }});
    EXPECT_FALSE(tracker().tracking());
    // The bar goes with its owner, and no pop-up window is left on the screen.
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(shownPopups(), 0);
}

} // namespace
