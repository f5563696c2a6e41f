// The two bars: the shell's menu bar made through its module, and the command bar when the module is
// absent. Where they lie, what they hold, where their pop-ups and commands go, and the `menu` command
// of scripts and tests on both.

#include "MenuTestSupport.h"
#include "platform/core/automation/HeadlessScript.h"
#include "support/PngFile.h"
#include "support/TestOutput.h"
#include "window/TaskBar.h"

#include <cstdio>
#include <fstream>

// Gives RECT the equality that EXPECT_EQ needs by deferring to EqualRect, which compares all four
// edges; the BOOL is turned into a plain bool.
static bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

// Prints a RECT as left, top, right, bottom, so a failed rectangle check shows both sides
// readably.
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Adds the helpers these tests use to read the bar to the shared menu fixture: the button titles,
// a window's screen rectangle and the taskbar's handle.
class MenuBars : public MenuTest {
protected:
    // Collects the button titles in button order as the bar stores them, so '&' prefixes stay in;
    // the command bar below gives "&Game" where the shell bar gives "Game".
    std::vector<std::u16string> buttonTexts() const {
        std::vector<std::u16string> out;
        for (int i = 0; i < menuBar().buttonCount(); ++i)
            out.push_back(menuBar().button(i).text);
        return out;
    }
    // Starts from an all-zero rectangle so the caller always gets defined values back.
    RECT screenRectOf(HWND hwnd) const {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    // Finds the taskbar by its window class alone, taking any title.
    HWND taskBar() const { return FindWindowW(platform::TaskBar::kClassName, nullptr); }
};

TEST_F(MenuBars, TheShellBarLiesAcrossTheBottomBelowTheMainWindowAndKeepsWorkingAfterTheModuleIsFreed) {
    ASSERT_NE(start(BarPath::Shell), nullptr);
    // The main window from start fills rows 0 to 295, so the shell bar takes the 25 rows below it,
    // down to 320.
    EXPECT_EQ(screenRectOf(bar), (RECT{0, 295, 240, 320}));
    EXPECT_EQ(screenRectOf(taskBar()), (RECT{0, 0, 240, 26}));
    // A top-level window of its own, owned by the main window.
    EXPECT_EQ(GetWindowLongW(bar, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(buttonTexts(), (std::vector<std::u16string>{u"Game", u"View", u"Help"}));
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(platform::loadedBuiltinModule(kShellModule), nullptr); // freed at once

    // Tapping "Game" opens its pop-up, and tapping "Pause" there sends the one command the main
    // window logs.
    play({tapButton(u"Game"), tapEntry(u"Pause")});
    EXPECT_EQ(commands(), std::vector<WPARAM>{1206});
    // Opening the menu took neither the activation nor the keys from the main window.
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    // The bar is owned by the main window rather than being its child, and destroying the owner
    // still takes the bar with it.
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(bar));
}

TEST_F(MenuBars, TheShellBarPopUpsOpenAboveItAndTheSubMenuStaysOnTheScreen) {
    start(BarPath::Shell);
    RECT view{}, games{};
    // The pop-ups are read while the menu still waits for input, because they are gone once play
    // closes the menu; the first one listed is taken as View and the second as its sub-menu.
    play({tapButton(u"View"), tapEntry(u"Other Games"), check([&] {
              std::vector<platform::WindowInfo> popups;
              for (const platform::WindowInfo& w : session.windows())
                  if (w.className == u"MenuPopup")
                      popups.push_back(w);
              ASSERT_EQ(popups.size(), 2u);
              view = popups[0].rect;
              games = popups[1].rect;
          })});
    // The View pop-up's bottom meets the bar's top at 295, and the sub-menu must fit in the
    // 240-wide area above the bar.
    EXPECT_EQ(view.bottom, 295);
    EXPECT_GE(games.left, 0);
    EXPECT_LE(games.right, 240);
    EXPECT_LE(games.bottom, 295);
    EXPECT_GE(games.top, 0);
}

TEST_F(MenuBars, TheShellBarRefusesWhatItCannotBuild) {
    session.startShell();
    HWND window = makeTopLevel();
    EXPECT_EQ(createShellBar(window, 999), nullptr); // no such template
    EXPECT_EQ(createShellBar(nullptr), nullptr);
    // A null record is refused outright, with no window made.
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    SHMENUBARINFO info{};
    info.hwndParent = window;
    info.nToolBarId = kMenuBarTemplate;
    info.cbSize = 9999; // the size is not looked at
    // With a parent and a known template id, creation succeeds and hands the new bar back in
    // hwndMB.
    EXPECT_TRUE(SHCreateMenuBar(&info));
    EXPECT_TRUE(IsWindow(info.hwndMB));
}

TEST_F(MenuBars, WithoutTheShellModuleTheCommandBarTopsTheMainWindowAndTheTaskbarMovesDown) {
    // Marks the module absent, so that LoadLibraryW fails just as it does on the command-bar path
    // of start.
    platform::setBuiltinModuleAbsent(kShellModule, true);
    HMODULE module = LoadLibraryW(kShellModule);
    EXPECT_EQ(module, nullptr);
    // A lookup on the null handle gives null too, so the shell path would have no function to
    // call.
    EXPECT_EQ(GetProcAddressW(module, u"SHCreateMenuBar"), nullptr);
    EXPECT_FALSE(FreeLibrary(module)); // and harmless

    ASSERT_NE(start(BarPath::CommandBar), nullptr);
    // Unlike the shell bar, the command bar is a child of the main window, and it carries the id 1
    // that was passed to CommandBar_Create.
    EXPECT_EQ(GetParent(bar), main);
    EXPECT_EQ(GetWindowLongW(bar, GWL_ID), 1);
    EXPECT_EQ(CommandBar_Height(bar), platform::MenuBar::kCommandBarHeight);
    EXPECT_EQ(screenRectOf(bar), (RECT{0, 0, 240, platform::MenuBar::kCommandBarHeight}));
    // With the bar on top, the taskbar takes the bottom 26 rows, 294 to 320.
    EXPECT_EQ(screenRectOf(taskBar()), (RECT{0, 294, 240, 320}));
    // The command bar keeps the '&' prefixes of the menu resource in its button texts.
    EXPECT_EQ(buttonTexts(), (std::vector<std::u16string>{u"&Game", u"View", u"&Help"}));
    EXPECT_NE(CommandBar_GetMenu(bar, 0), nullptr);

    RECT help{};
    // The Help pop-up's first entry is read while the pop-up is open; its top edge is compared
    // with the bar's height below.
    play({tapButton(u"Help"), check([&] { help = tracker().shownItems(0)[0].screen; }),
          tapEntry(u"About...")});
    EXPECT_EQ(help.top, platform::MenuBar::kCommandBarHeight + 1); // the pop-up hangs below the bar
    EXPECT_EQ(commands(), std::vector<WPARAM>{1208});
}

TEST_F(MenuBars, TheCommandBarCloseButtonClosesTheParent) {
    start(BarPath::CommandBar);
    // Taps the middle of the square close button at the bar's right end: for a bar height h, the
    // tap lands at (240 - h/2, h/2).
    session.tap(240 - platform::MenuBar::kCommandBarHeight / 2, platform::MenuBar::kCommandBarHeight / 2);
    ASSERT_TRUE(session.runUntilIdle());
    // The button sends exactly one WM_CLOSE, after which both the main window and its child bar
    // are gone.
    EXPECT_EQ(count(main, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(bar));
}

TEST_F(MenuBars, CommandBarCallsOnOtherWindowsFail) {
    session.startShell();
    HWND window = makeTopLevel();
    // With a null parent, no bar is made.
    EXPECT_EQ(CommandBar_Create(nullptr, nullptr, 1), nullptr);
    // A plain top-level window is no command bar, so each of these calls fails on it and its
    // height reads as 0.
    EXPECT_FALSE(CommandBar_InsertMenubar(window, nullptr, kMenuId, 0));
    EXPECT_FALSE(CommandBar_AddAdornments(window, 0, 0));
    EXPECT_EQ(CommandBar_Height(window), 0);
    HWND commandBar = CommandBar_Create(nullptr, window, 1);
    // Even a real command bar refuses menu id 999, which names no menu resource.
    EXPECT_FALSE(CommandBar_InsertMenubar(commandBar, nullptr, 999, 0));
}

// Runs each TEST_P once per bar path, through the instantiation at the end of the suite.
class MenuBarPaths : public MenuBars, public ::testing::WithParamInterface<MenuTest::BarPath> {};

TEST_P(MenuBarPaths, ChooseMenuFollowsAPathAndReportsWhatIsWrong) {
    start(GetParam());
    std::string error;
    // A path is made of titles joined by '/' and matched without '&'; three parts reach an entry
    // of the sub-menu.
    EXPECT_TRUE(session.chooseMenu(u"Game/Pause", &error)) << error;
    EXPECT_TRUE(session.chooseMenu(u"View/Other Games/Nomlet", &error)) << error;
    // Pause sends 1206 and Nomlet sends 62002, in the order the paths were chosen.
    EXPECT_EQ(commands(), (std::vector<WPARAM>{1206, 62002}));

    struct Bad {
        const char16_t* path;
        const char* says;
    };
    // Greying 1202 makes the "View/Champions" path fail as greyed.
    EnableMenuItem(menuBar().menu(), 1202, MF_BYCOMMAND | MF_GRAYED);
    // Each bad path must fail with a message that contains its fragment, leave no menu open and
    // send no command; the log is cleared first, so commands() sees only the current case.
    for (const Bad& bad : {Bad{u"Game/Nothing", "no entry \"Nothing\""}, Bad{u"Edit/Undo", "no \"Edit\""},
                           Bad{u"View/Champions", "greyed"}, Bad{u"View/Other Games", "opens a sub-menu"},
                           Bad{u"Game/Pause/More", "no sub-menu"}, Bad{u"Game", "names a bar title"}}) {
        log().clear();
        EXPECT_FALSE(session.chooseMenu(bad.path, &error));
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
        EXPECT_FALSE(tracker().tracking());
        EXPECT_TRUE(commands().empty());
    }
}

TEST_P(MenuBarPaths, TheBarTakesNoTapWhileItsWindowIsDisabled) {
    start(GetParam());
    // While the main window is disabled, the bar's tap opens nothing, so not even a
    // WM_INITMENUPOPUP arrives.
    EnableWindow(main, FALSE);
    std::string error;
    EXPECT_FALSE(session.chooseMenu(u"Game/Pause", &error));
    EXPECT_TRUE(menuMessages().empty());
}

TEST_P(MenuBarPaths, TheScriptMenuCommandChoosesEntriesAndFailsOnBadOnes) {
    start(GetParam());
    platform::HeadlessScript script;
    std::string error;
    // Of the three menu lines, only the middle one names no entry; it counts as the single
    // failure, and the third line still runs.
    ASSERT_TRUE(script.parse("menu Game/Start new game\nmenu Help/Nope\nmenu Help/TroubleShooter\n", &error))
        << error;
    session.follow(script);
    // Chains to the earlier handler so its behaviour stays, adding only a quit when the main
    // window is destroyed.
    auto previous = handler();
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_DESTROY && h == main)
            PostQuitMessage(0);
        return previous ? previous(h, m, w, l) : std::nullopt;
    };
    MSG msg;
    // Pumps messages the way the program's own loop would, until that quit arrives; the script's
    // steps are taken from inside this loop.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // "Start new game" sends 1201 and "TroubleShooter" sends 61840; the failed line sends nothing.
    EXPECT_EQ(commands(), (std::vector<WPARAM>{1201, 61840}));
    EXPECT_EQ(script.failures(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothBars, MenuBarPaths,
                         ::testing::Values(MenuTest::BarPath::Shell, MenuTest::BarPath::CommandBar),
                         [](const auto& testCase) {
                             // Names each instance after its bar path, giving test names like
                             // BothBars/MenuBarPaths.X/ShellMenuBar.
                             return testCase.param == MenuTest::BarPath::Shell ? "ShellMenuBar"
                                                                               : "CommandBar";
                         });

// The pop-ups as they show over a window in the game's dark blue, written for a look at the run's
// pictures; the checks make sure a framed white pop-up is really there.
class MenuPictures : public MenuBars {
protected:
    // Frees the brush that the field initialiser made.
    ~MenuPictures() override { DeleteObject(blue); }

    // Paints the main window's client area blue and, on every pop-up opening, checks 1206 and
    // greys 1226, so the pictures show both states; one frame is then run so the paint lands.
    void startWithPaintedWindow(BarPath path) {
        start(path);
        handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_PAINT && hwnd == main) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                // Fills the full 240x295 client area whatever the update region is.
                RECT client{0, 0, 240, 295};
                FillRect(dc, &client, blue);
                EndPaint(hwnd, &ps);
                return 0;
            }
            if (message == WM_INITMENUPOPUP) {
                CheckMenuItem(reinterpret_cast<HMENU>(wParam), 1206, MF_BYCOMMAND | MF_CHECKED);
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), 1226, MF_BYCOMMAND | MF_GRAYED);
            }
            return std::nullopt;
        };
        // Forces a full repaint so the blue is on the screen before any menu opens.
        InvalidateRect(main, nullptr, TRUE);
        session.frames(1);
    }

    // Plays the steps, then one frame later saves a screenshot and samples three pixels around the
    // first entry of the innermost pop-up: the outer corner and the left frame must be black, and
    // a point inside near the right edge must be white.
    void shoot(std::vector<Step> steps, const std::string& file) {
        std::string path = testsupport::outputPath(file);
        // Removes any earlier picture, so the file check below proves that this run wrote it.
        std::remove(path.c_str());
        uint32_t frame = 0, corner = 0, inside = 0;
        // The extra frame lets windows painted in this frame paint again before the picture is
        // taken.
        steps.push_back(nextFrame());
        steps.push_back(check([&] {
            ASSERT_TRUE(session.saveScreenshot(path));
            // The innermost pop-up: its frame and its first entry.
            RECT first = tracker().shownItems(tracker().depth() - 1).front().screen;
            // For a first entry spanning left 10 and top 40, the samples fall at (9, 39), (9, 42)
            // and (right - 2, 41).
            corner = session.pixel(first.left - 1, first.top - 1);
            frame = session.pixel(first.left - 1, first.top + 2);
            inside = session.pixel(first.right - 2, first.top + 1);
        }));
        play(steps);
        EXPECT_TRUE(std::ifstream(path).good()) << path;
        EXPECT_EQ(corner, 0x000000u) << file;
        EXPECT_EQ(frame, 0x000000u) << file;
        EXPECT_EQ(inside, 0xFFFFFFu) << file;
    }

    // readPng gives this colour back as 0x002060, which is the value the repaint check compares
    // against.
    HBRUSH blue = CreateSolidBrush(RGB(0x00, 0x20, 0x60));
};

TEST_F(MenuPictures, AScriptScreenshotRightAfterAMenuShowsTheClosedPopUpRepainted) {
    startWithPaintedWindow(BarPath::Shell);
    std::string path = testsupport::outputPath("menu-script-closed.png");
    std::remove(path.c_str());
    platform::HeadlessScript script;
    std::string error;
    // The screenshot line runs straight after the menu command, so the picture shows whether the
    // area the pop-up covered has been repainted.
    ASSERT_TRUE(script.parse("menu Game/Pause\nscreenshot " + path + "\n", &error)) << error;
    session.follow(script);
    auto previous = handler();
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_DESTROY && h == main)
            PostQuitMessage(0);
        return previous(h, m, w, l);
    };
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(commands(), std::vector<WPARAM>{1206});
    EXPECT_EQ(script.failures(), 0);
    testsupport::PngPixels shot = testsupport::readPng(path);
    ASSERT_FALSE(shot.pixels.empty()) << path;
    // The whole client area between the taskbar and the bar is the window's own blue again.
    int stray = 0;
    // Rows 26 to 294 lie between the taskbar and the bar; each pixel there must be the brush
    // colour, with nothing of the closed pop-up left.
    for (int y = 26; y < 295; ++y)
        for (int x = 0; x < shot.width; ++x)
            stray += shot.at(x, y) != 0x002060u;
    EXPECT_EQ(stray, 0) << path;
}

TEST_F(MenuPictures, TheShellBarsThreePopUpsAndTheSubMenu) {
    startWithPaintedWindow(BarPath::Shell);
    // Two presses of Down pass the separator and highlight Pause.
    shoot({tapButton(u"Game"), key(VK_DOWN), key(VK_DOWN)}, "menu-game.png");
    // Two presses of Down inside the sub-menu highlight its second entry.
    shoot({tapButton(u"View"), tapEntry(u"Other Games"), key(VK_DOWN), key(VK_DOWN)}, "menu-view.png");
    shoot({tapButton(u"Help")}, "menu-help.png");
}

TEST_F(MenuPictures, TheCommandBarWithAPopUpBelowIt) {
    startWithPaintedWindow(BarPath::CommandBar);
    shoot({tapButton(u"View"), tapEntry(u"Other Games")}, "menu-commandbar.png");
}

} // namespace
