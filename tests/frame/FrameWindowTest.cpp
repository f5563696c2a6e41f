// The frame window: routing to the screen and to child controls, help, the menu bar and the command
// bar on its host, and the quit that always follows the window's end.

#include "FrameTestSupport.h"

#include "frame/CommandBarHost.h"
#include "frame/Help.h"
#include "process/BuiltinModules.h"
#include "process/HelpViewer.h"
#include "process/ProcessRecorder.h"
#include "toolkit/WindowRegistry.h"

namespace {

using frametest::AppTest;
using frametest::Log;
using frametest::TestApp;

// The module whose absence the shell tests switch on and off for the whole process; TearDown
// clears the switch so that a later test finds the module again.
constexpr LPCWSTR kShellModule = u"aygshell.dll";

// Stands in for a screen button: told of its click by the frame (WM_COMMAND with wParam 0 and the
// button's window), it sends its own command to its parent.
class TestButton : public Window {
public:
    // The command the button forwards. The screen logs it as "Splash command 1202", the same entry
    // the command-bar host test expects for AppScreen::kCommandChampions, so the two share this
    // number.
    static constexpr uint16_t kCommand = 1202;

    // Created as a child of the frame, so GetParent in windowProc returns the frame and the
    // forwarded command re-enters the frame's procedure.
    explicit TestButton(HWND parent) { createWindow(nullptr, parent); }
    ~TestButton() override { DestroyWindow(handle()); }

    // Any WM_COMMAND counts as a click whatever its wParam. Every other message goes to the
    // default procedure, so the window otherwise behaves as a plain child.
    LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg != WM_COMMAND)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        ++clicks;
        SendMessageW(GetParent(hwnd), WM_COMMAND, kCommand, 0);
        return 0;
    }
    void preRegisterClass(WNDCLASS& wndClass) override { wndClass.lpszClassName = u"TestButton"; }

    int clicks = 0;
};

class FrameWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Process starts are recorded as argument lists instead of run, so the help test can check
        // what would have been launched without anything starting.
        platform::setProcessRecorder(
            [this](const std::vector<std::string>& arguments) { started.push_back(arguments); });
    }
    // Both process-wide hooks are undone before the base teardown. Otherwise the next test would
    // keep a recorder that captures this destroyed fixture, or keep a missing module.
    void TearDown() override {
        platform::setProcessRecorder({});
        platform::setBuiltinModuleAbsent(kShellModule, false);
        AppTest::TearDown();
    }

    int countInLog(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::vector<std::string>> started;
};

TEST_F(FrameWindowTest, AButtonClickReachesTheScreenAsExactlyOneCommandWithTheButtonsId) {
    TestApp app(&log);
    start(app);
    TestButton button(app.handle());
    log.clear();
    // wParam 0 with a child's handle in lParam is a click. A log of exactly one entry shows that
    // the frame passed the click to the button and did not also hand the original command 0 to the
    // screen.
    SendMessageW(app.handle(), WM_COMMAND, 0, reinterpret_cast<LPARAM>(button.handle()));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(log, (Log{"Splash command 1202"}));
    DestroyWindow(app.handle());
}

TEST_F(FrameWindowTest, AClickThatNamesTheFrameItselfIsNotRoutedBackIntoTheFrame) {
    TestApp app(&log);
    start(app);
    log.clear();
    // Here lParam is the frame's own handle. The screen gets command 0 unchanged, and a
    // frameProcDepth of 0 shows that no nested call into the frame was left open.
    SendMessageW(app.handle(), WM_COMMAND, 0, reinterpret_cast<LPARAM>(app.handle()));
    EXPECT_EQ(log, (Log{"Splash command 0"}));
    EXPECT_EQ(frameProcDepth, 0);
    DestroyWindow(app.handle());
}

TEST_F(FrameWindowTest, HelpOpensTheHelpFileInTheViewerWithOrWithoutAnAnchor) {
    TestApp app(&log);
    start(app);
    // The expected target is built from the program directory. The anchored case appends
    // "#options" to the same file.
    const std::string file = "file://" + platform::programDirectory() + "/nomlet2.htm";
    struct Case {
        const char* what;
        std::function<void()> ask;
        std::string expected;
    };
    const Case cases[] = {
        {"F1", [&] { SendMessageW(app.handle(), WM_HELP, 0, 0); }, file},
        {"Help > Contents",
         [&] { SendMessageW(app.handle(), WM_COMMAND, FrameWindow::kCommandHelpContents, 0); }, file},
        {"the options' help", [] { openHelp(u"#options"); }, file + "#options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        c.ask();
        // Each way of asking must start exactly one process, with exactly these two arguments.
        EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", c.expected}}));
    }
    DestroyWindow(app.handle());
}

TEST_F(FrameWindowTest, WithTheShellTheMenuBarIsTheShellsAndWithoutItACommandBarCarriesMenu14000) {
    for (bool shell : {true, false}) {
        SCOPED_TRACE(shell ? "shell" : "no shell");
        platform::setBuiltinModuleAbsent(kShellModule, !shell);
        TestApp app(&log);
        start(app);
        if (shell) {
            EXPECT_EQ(commandBarHandle, nullptr);
        } else {
            ASSERT_NE(commandBarHandle, nullptr);
            EXPECT_EQ(GetParent(commandBarHandle), app.handle());
            HMENU menu = CommandBar_GetMenu(commandBarHandle, 0);
            ASSERT_NE(menu, nullptr);
            // The command bar's menu has three top entries, and the sixth item (index 5) of the
            // first submenu must carry the Exit command.
            EXPECT_EQ(GetMenuItemCount(menu), 3);
            EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 5), FrameWindow::kCommandExit);
        }
        // Both bars bring the Exit entry to the frame, which closes without a question here.
        SendMessageW(app.handle(), WM_COMMAND, FrameWindow::kCommandExit, 0);
        // Confirmations are 0 from AppTest::SetUp, so Exit destroys the frame with no box, and in
        // both passes commandBarHandle is back to null once the window is gone.
        session.runUntilIdle();
        EXPECT_FALSE(IsWindow(app.handle()));
        EXPECT_EQ(commandBarHandle, nullptr);
    }
}

TEST_F(FrameWindowTest, ACommandBarOnItsHostPassesCommandsAndTheCloseButtonToTheFrame) {
    platform::setBuiltinModuleAbsent(kShellModule, true);
    // With commandBarInFrame 0, the bar sits on a separate host window placed at commandBarHostX.
    // Its right edge is windowWidth - 2.
    layout.commandBarInFrame = 0;
    layout.commandBarHostX = 100;
    TestApp app(&log);
    start(app);
    ASSERT_NE(commandBarHandle, nullptr);
    HWND host = GetParent(commandBarHandle);
    ASSERT_NE(host, app.handle());
    EXPECT_EQ(GetParent(host), app.handle());
    RECT placed{};
    GetWindowRect(host, &placed);
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.right, layout.windowWidth - 2);

    log.clear();
    SendMessageW(host, WM_COMMAND, AppScreen::kCommandChampions, 0);
    EXPECT_EQ(log, (Log{"Splash command 1202"}));
    // The frame never deletes its host (one frame a process); this test cleans up after it.
    std::unique_ptr<Window> hostObject(findWindowObject(host));
    ASSERT_NE(dynamic_cast<CommandBarHost*>(hostObject.get()), nullptr);
    // Closing the host must take the frame down with it.
    SendMessageW(host, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(app.handle()));
}

TEST_F(FrameWindowTest, TheWindowsEndPostsTheQuitAlsoWhenNoScreenIsCurrent) {
    TestApp app(&log);
    // With makesScreens false, createScreen only logs, so no screen exists, and the window's end
    // must still post a quit with code 0.
    app.makesScreens = false;
    start(app);
    ASSERT_EQ(app.screen(), nullptr);
    DestroyWindow(app.handle());
    session.runUntilIdle();
    EXPECT_TRUE(session.quitReceived());
    EXPECT_EQ(session.quitCode(), 0);
}

TEST_F(FrameWindowTest, ShutDownShowsTheTaskbarAgain) {
    TestApp app(&log);
    start(app);
    HWND taskbar = FindWindowW(u"HHTaskBar", nullptr);
    ASSERT_NE(taskbar, nullptr);
    // The taskbar is hidden by hand, so only shutdown can make it visible again.
    ShowWindow(taskbar, SW_HIDE);
    DestroyWindow(app.handle());
    app.shutdown();
    EXPECT_TRUE(IsWindowVisible(taskbar));
}

} // namespace
