// The script commands for dialogs: click ID presses a control of the topmost dialog, answer BUTTON
// answers the dialog or message box open now, or else the next one to open, and a key held by keydown
// repeats until keyup.

#include "DialogTestSupport.h"
#include "platform/core/automation/HeadlessScript.h"

namespace {

class DialogScript : public DialogTest {
protected:
    void follow(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script.parse(text, &error)) << error;
        session.follow(script);
    }

    // The program's loop, until the script has closed the main window.
    void runProgram() {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    platform::HeadlessScript script;
};

TEST_F(DialogScript, ClickPressesControlsOfTheTopmostDialog) {
    follow("click 1104\nclick 1115\nclick 1\n");
    bool effects = false, walk = false;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_COMMAND && wParam == IDOK) {
            effects = SendMessageW(GetDlgItem(hwnd, 1104), BM_GETCHECK, 0, 0) == BST_CHECKED;
            walk = SendMessageW(GetDlgItem(hwnd, 1115), BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        return std::nullopt;
    };
    EXPECT_EQ(run(gameTemplate(kOptionsDialog)), IDOK);
    EXPECT_TRUE(effects);
    EXPECT_TRUE(walk);
    EXPECT_EQ(script.failures(), 0);
}

TEST_F(DialogScript, AnswerWaitsForTheNextMessageBoxTheProgramOpens) {
    follow("answer no\nkey q\nanswer ok Ada\nkey n\n");
    std::vector<int> answers;
    std::u16string name;
    handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (hwnd != main)
            return std::nullopt;
        if (message == WM_KEYDOWN && wParam == 'Q')
            answers.push_back(
                MessageBoxW(hwnd, u"This will stop the game. Are you sure?", u"Note", MB_YESNO));
        if (message == WM_KEYDOWN && wParam == 'N') {
            dialogHandler() = [&](HWND dialog, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
                if (m == WM_INITDIALOG)
                    SetFocus(GetDlgItem(dialog, 62121));
                if (m == WM_COMMAND && w == IDOK)
                    name = session.controlText(62121);
                return std::nullopt;
            };
            answers.push_back(static_cast<int>(run(gameTemplate(kNameDialog))));
        }
        if (message == WM_DESTROY)
            PostQuitMessage(0);
        return std::nullopt;
    };
    runProgram();
    EXPECT_EQ(answers, (std::vector<int>{IDNO, IDOK}));
    EXPECT_EQ(name, u"Ada");
    EXPECT_EQ(script.failures(), 0);
}

TEST_F(DialogScript, AnswerClosesABoxThatOpenedByItselfAndKeepsTheNextAnswerForTheNextBox) {
    // The first box opens before the script has said anything, as a question at start-up does; the
    // second answer comes while the first one's is still on its way, so it waits for the next box.
    follow("answer yes\nanswer no\nframes 1\nkey q\n");
    std::vector<int> answers;
    handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (hwnd != main)
            return std::nullopt;
        if (message == WM_USER || (message == WM_KEYDOWN && wParam == 'Q'))
            answers.push_back(MessageBoxW(hwnd, u"Run the troubleshooter?", u"Note", MB_YESNO));
        if (message == WM_DESTROY)
            PostQuitMessage(0);
        return std::nullopt;
    };
    PostMessageW(main, WM_USER, 0, 0);
    runProgram();
    EXPECT_EQ(answers, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(script.failures(), 0);
}

TEST_F(DialogScript, AKeyHeldByKeydownRepeatsInVirtualTimeUntilKeyup) {
    // The press and two repeats, at 500 and 533 ms: three characters go.
    follow("type Nomlet\n"
           "keydown backspace\n"
           "wait 540\n"
           "keyup backspace\n"
           "wait 1000\n"
           "key enter\n");
    std::u16string name;
    dialogHandler() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            SetFocus(GetDlgItem(dialog, 62121));
        if (message == WM_COMMAND && wParam == IDOK)
            name = session.controlText(62121);
        return std::nullopt;
    };
    EXPECT_EQ(run(gameTemplate(kNameDialog)), IDOK);
    EXPECT_EQ(name, u"Nom");
    EXPECT_EQ(script.failures(), 0);
}

TEST_F(DialogScript, ClickWithoutADialogFails) {
    follow("click 1\n");
    handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == main && message == WM_DESTROY)
            PostQuitMessage(0);
        return std::nullopt;
    };
    runProgram();
    EXPECT_EQ(script.failures(), 1);
}

TEST_F(DialogScript, ShiftTabIsScriptedAndAFailedExpectFocusNamesWhatHasTheFocus) {
    TemplateWriter two(WS_POPUP | WS_CAPTION, u"Two", 100, 50);
    two.control(u"BUTTON", IDOK, BS_PUSHBUTTON | WS_TABSTOP, RECT{5, 30, 45, 44}, u"OK")
        .control(u"BUTTON", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, RECT{50, 30, 90, 44}, u"Cancel");
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        SetFocus(GetDlgItem(hwnd, IDOK));
        return FALSE;
    };
    follow("expect-focus 1\n"
           "key tab\n"
           "expect-focus 2\n"
           "keydown shift\n"
           "key tab\n"
           "keyup shift\n"
           "expect-focus 1\n"
           "expect-focus 2\n"
           "key escape\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(two.get()), IDCANCEL);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script.failures(), 1);
    EXPECT_NE(messages.find("script line 8: the focus is on control 1 \"OK\", not on control 2"),
              std::string::npos)
        << messages;
}

// A control the player cannot reach is not pressed by a script either: the click fails instead.
class UnreachableClick : public DialogScript {
protected:
    static constexpr WORD kButton = 7;

    // Clicks the button placed at where (dialog units), then cancels; answers what the script said.
    std::string clickButtonAt(RECT where) {
        TemplateWriter dialog(WS_POPUP | WS_CAPTION, u"Reach", 100, 50);
        dialog.control(u"BUTTON", kButton, BS_PUSHBUTTON, where, u"Press");
        follow("click 7\nanswer cancel\n");
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(dialog.get()), IDCANCEL);
        return testing::internal::GetCapturedStderr();
    }

    void expectNotPressed() {
        EXPECT_EQ(script.failures(), 1);
        for (const RecordedMessage& m : dialogMessages(WM_COMMAND))
            EXPECT_NE(LOWORD(m.wParam), kButton) << "the button was pressed";
    }
};

TEST_F(UnreachableClick, AControlWhoseCentreIsOffTheScreenFails) {
    const std::string messages = clickButtonAt(RECT{10, 1000, 60, 1014});
    EXPECT_NE(messages.find("script line 1: control 7 lies off the screen"), std::string::npos) << messages;
    expectNotPressed();
}

TEST_F(UnreachableClick, AControlCoveredAtItsCentreFails) {
    HWND cover = nullptr;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        // A window kept in front of everything, as the taskbar is, lies over the whole dialog.
        RECT place;
        GetWindowRect(hwnd, &place);
        cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, u"Cover", WS_POPUP | WS_VISIBLE,
                                place.left, place.top, place.right - place.left, place.bottom - place.top,
                                nullptr, nullptr, nullptr, nullptr);
        return std::nullopt;
    };
    const std::string messages = clickButtonAt(RECT{10, 10, 60, 24});
    EXPECT_NE(messages.find("script line 1: control 7 is covered by another window"), std::string::npos)
        << messages;
    expectNotPressed();
    ASSERT_NE(cover, nullptr);
    DestroyWindow(cover);
}

} // namespace
