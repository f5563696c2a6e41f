// Modal dialogs from templates: creation, WM_INITDIALOG, focus, keys, the caption's OK, nesting and
// the end of the run.

#include "DialogTestSupport.h"
#include "support/TestOutput.h"

#include <algorithm>

namespace {

// ID of the entry field in the name dialog.
constexpr int kEditId = 62121;

TEST_F(DialogTest, InitDialogCarriesTheInitParameterAndTheFirstTabStopAfterEveryControlExists) {
    // Any recognisable value will do; it only has to come back unchanged as WM_INITDIALOG's
    // lParam.
    constexpr LPARAM kRecord = 0x5EED;
    LONG candidateId = 0;
    // Returning std::nullopt leaves the message to the default handling, while returning a value
    // answers it directly.
    dialogHandler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            candidateId = GetWindowLongW(reinterpret_cast<HWND>(wParam), GWL_ID);
        return std::nullopt;
    };
    // Posting IDOK to the active dialog ends it through the default command handling.
    session.whenWaiting([] { PostMessageW(GetActiveWindow(), WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(run(gameTemplate(kNameDialog), kRecord), IDOK);

    auto init = dialogMessages(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, kRecord);
    EXPECT_EQ(candidateId, kEditId) << "the entry field is the first control with WS_TABSTOP";
    ASSERT_FALSE(dialogLog().empty());
    EXPECT_EQ(dialogLog().front().message, WM_NCCREATE) << "the procedure hears even the messages before";
}

TEST_F(DialogTest, FocusGoesToTheFirstTabStopOnlyWhenTheProcedureAnswersTrue) {
    struct Case {
        INT_PTR answer;
        bool setsFocusItself;
        bool editFocused;
    };
    // When the procedure answers TRUE, the first tab stop gets focus. When it answers FALSE, focus
    // stays where the procedure put it, so the edit is focused only if the procedure set the focus
    // itself.
    const Case cases[] = {{TRUE, false, true}, {FALSE, false, false}, {FALSE, true, true}};
    for (const Case& c : cases) {
        dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message != WM_INITDIALOG)
                return std::nullopt;
            if (c.setsFocusItself)
                SetFocus(GetDlgItem(hwnd, kEditId));
            return c.answer;
        };
        bool editFocused = false;
        session.whenWaiting([&] {
            editFocused = GetFocus() == session.dialogControl(kEditId);
            // Enter ends every case with IDOK, so the loop can go on to the next case.
            session.key(VK_RETURN);
        });
        EXPECT_EQ(run(gameTemplate(kNameDialog)), IDOK);
        EXPECT_EQ(editFocused, c.editFocused) << "answer " << c.answer << ", own focus " << c.setsFocusItself;
    }
}

TEST_F(DialogTest, EnterIsOkAndEscapeIsCancelWithTheWholeWParam) {
    struct Case {
        UINT key;
        INT_PTR result;
    };
    // The whole wParam is compared, so the high word must be zero and not only the low word must
    // match the ID.
    for (Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
        // The log is cleared for each case, so exactly one WM_COMMAND is counted per run.
        dialogLog().clear();
        session.whenWaiting([&] { session.key(c.key); });
        EXPECT_EQ(run(gameTemplate(kOptionsDialog)), c.result);
        auto commands = dialogMessages(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(c.result));
    }
}

TEST_F(DialogTest, TheCaptionOkSendsOneAndComesAndGoesWithTheExtendedStyle) {
    HWND dialog = nullptr;
    // The rectangle is read at tap time, because the dialog handle is only known after
    // WM_INITDIALOG.
    auto tapCaptionOk = [&] {
        RECT r;
        GetWindowRect(dialog, &r);
        // The OK sits left of the close box at the caption's right end.
        session.tap(r.right - 3 - 24 - 15, r.top + 3 + 13);
    };
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            dialog = hwnd;
        // IDCANCEL is answered here so it cannot end the run; only an OK can produce the IDOK
        // result.
        if (message == WM_COMMAND && wParam == IDCANCEL)
            return TRUE; // stays open
        return std::nullopt;
    };
    // The first tap, made with the style cleared, must send nothing. The next wait checks that and
    // sets the bit again, and the third tap must send exactly one command.
    session.whenWaiting([&] {
        SetWindowLongW(dialog, GWL_EXSTYLE, 0);
        tapCaptionOk();
    });
    session.whenWaiting([&] {
        EXPECT_TRUE(dialogMessages(WM_COMMAND).empty()) << "no OK in the caption without the style bit";
        SetWindowLongW(dialog, GWL_EXSTYLE, static_cast<LONG>(WS_EX_CAPTIONOKBTN));
    });
    session.whenWaiting(tapCaptionOk);
    EXPECT_EQ(run(gameTemplate(kTipsDialog)), IDOK);
    EXPECT_EQ(dialogMessages(WM_COMMAND).size(), 1u);
}

TEST_F(DialogTest, TheCaptionCloseBoxCancels) {
    session.whenWaiting([&] {
        RECT r;
        GetWindowRect(session.topDialog(), &r);
        // The close box sits at the caption's right end, further right than the OK.
        session.tap(r.right - 3 - 12, r.top + 3 + 13);
    });
    EXPECT_EQ(run(gameTemplate(kEngineeringDialog)), IDCANCEL);
    auto commands = dialogMessages(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(IDCANCEL));
}

TEST_F(DialogTest, DialogsNestEachDisablingItsOwnerAndReturningInTurn) {
    INT_PTR inner = 0;
    bool optionsEnabledDuringInner = true, mainEnabledDuringInner = true;
    HWND foregroundDuringInner = nullptr;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // Clicking control 1114 in the options dialog runs a second dialog that the options dialog
        // owns.
        if (message == WM_COMMAND && wParam == 1114) {
            // This check is queued before the nested run starts, so it runs while the inner dialog
            // waits; Escape then ends the inner dialog with IDCANCEL.
            session.whenWaiting([&, hwnd] {
                optionsEnabledDuringInner = IsWindowEnabled(hwnd);
                mainEnabledDuringInner = IsWindowEnabled(main);
                foregroundDuringInner = GetForegroundWindow();
                session.key(VK_ESCAPE);
            });
            inner = run(gameTemplate(kEngineeringDialog), 0, hwnd);
            EXPECT_TRUE(IsWindowEnabled(hwnd)) << "the options are usable again";
            // Ending the outer dialog from inside its own handler, after the inner run has
            // returned, shows that the outer loop resumes and returns 42.
            EndDialog(hwnd, 42);
            return TRUE;
        }
        return std::nullopt;
    };
    session.whenWaiting([&] { session.click(1114); });
    EXPECT_EQ(run(gameTemplate(kOptionsDialog)), 42);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_FALSE(optionsEnabledDuringInner);
    EXPECT_FALSE(mainEnabledDuringInner);
    EXPECT_NE(foregroundDuringInner, main);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetForegroundWindow(), main) << "the main window is active again";
}

TEST_F(DialogTest, QuitInsideTheModalLoopEndsTheDialogAndIsPostedAgain) {
    HWND dialog = nullptr;
    session.whenWaiting([&] {
        dialog = session.topDialog();
        PostQuitMessage(3);
    });
    // WM_QUIT ends the dialog with IDCANCEL and is posted again, so the loop outside still
    // receives it with the same code.
    EXPECT_EQ(run(gameTemplate(kChampionsDialog)), IDCANCEL);
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_TRUE(session.quitReceived());
    EXPECT_EQ(session.quitCode(), 3);
}

TEST_F(DialogTest, TheOwnerStaysDisabledAndKeepsPaintingAndTimingWhileTheDialogIsUp) {
    constexpr UINT_PTR kTicker = 7;
    // The owner ticks every 50 ms, so WM_TIMER can be seen arriving during the modal loop.
    SetTimer(main, kTicker, 50, nullptr);
    bool mainEnabled = true;
    HWND foreground = nullptr;
    size_t paintsBefore = 0;
    session.whenWaiting([&] {
        mainEnabled = IsWindowEnabled(main);
        foreground = GetForegroundWindow();
        paintsBefore = static_cast<size_t>(count(main, WM_PAINT));
        // Invalidating the owner while the dialog is up asks for a WM_PAINT that must still be
        // delivered to the disabled owner.
        InvalidateRect(main, nullptr, FALSE);
    });
    // Five empty waits let the loop turn, giving the paint and some timer ticks time to arrive
    // before Enter ends the dialog.
    for (int i = 0; i < 5; ++i)
        session.whenWaiting([] {});
    session.whenWaiting([&] { session.key(VK_RETURN); });
    size_t ticksBefore = static_cast<size_t>(count(main, WM_TIMER));
    EXPECT_EQ(run(gameTemplate(kEngineeringDialog)), IDOK);
    EXPECT_FALSE(mainEnabled);
    // The first logged message belongs to the dialog, so its handle is the dialog's handle.
    EXPECT_EQ(foreground, dialogLog().front().hwnd);
    EXPECT_GT(static_cast<size_t>(count(main, WM_PAINT)), paintsBefore);
    EXPECT_GT(static_cast<size_t>(count(main, WM_TIMER)), ticksBefore);
}

TEST_F(DialogTest, AMissingOrDamagedTemplateMakesNoDialog) {
    // Resource 62102 does not exist, so both lookups give null, and running a null template
    // returns -1.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(62102), RT_DIALOG), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(run(nullptr), -1);

    TemplateWriter unknownClass(WS_POPUP | WS_CAPTION, u"Bad", 100, 50);
    // A single control of an unregistered class fails the whole dialog; the owner must not be left
    // disabled, and no dialog may stay open.
    unknownClass.control(u"NoSuchClass", 5, 0, RECT{0, 0, 10, 10}, u"");
    EXPECT_EQ(run(unknownClass.get()), -1);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(session.topDialog(), nullptr);
}

TEST_F(DialogTest, EndDialogDuringInitDialogEndsBeforeTheDialogShows) {
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            EndDialog(hwnd, 5);
        return std::nullopt;
    };
    EXPECT_EQ(run(gameTemplate(kNameDialog)), 5);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_FALSE(EndDialog(main, 1)) << "only a running dialog can end";
}

TEST_F(DialogTest, ControlsAreFoundByIdAndTheirTextsSetAndRead) {
    std::u16string read;
    UINT length = 0;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        // 62102 is not a control in this template, so it is not found.
        EXPECT_EQ(GetDlgItem(hwnd, 62102), nullptr);
        EXPECT_TRUE(SetDlgItemTextW(hwnd, 62145, u"01234"));
        WCHAR buffer[8];
        // The 8-character buffer holds the five characters and the terminator; the returned length
        // does not count the terminator.
        length = GetDlgItemTextW(hwnd, 62145, buffer, 8);
        read = buffer;
        return FALSE;
    };
    session.whenWaiting([&] { session.key(VK_RETURN); });
    // The result is not checked here; only the text round trip matters.
    run(gameTemplate(kChampionsDialog));
    EXPECT_EQ(read, u"01234");
    EXPECT_EQ(length, 5u);
}

// Every dialog of the game opens headless, shows, and leaves a picture for review.
TEST_F(DialogTest, EveryGameDialogOpensAndClosesAndLeavesAPicture) {
    paintMainPlainly();
    for (int id : {kNameDialog, kChampionsDialog, kOptionsDialog, kEngineeringDialog, kTipsDialog}) {
        std::string png = testsupport::outputPath("dialog-" + std::to_string(id) + ".png");
        // Any old picture is removed first, so the fopen check below proves that this run wrote
        // the file.
        std::remove(png.c_str());
        bool visible = false;
        // The empty first wait lets the loop turn once before visibility is read and the picture
        // is taken.
        session.whenWaiting([&] {});
        session.whenWaiting([&] {
            visible = IsWindowVisible(session.topDialog());
            EXPECT_TRUE(session.saveScreenshot(png));
            session.key(VK_ESCAPE);
        });
        EXPECT_EQ(run(gameTemplate(id)), IDCANCEL) << id;
        EXPECT_TRUE(visible) << id;
        FILE* written = std::fopen(png.c_str(), "rb");
        EXPECT_NE(written, nullptr) << png;
        if (written)
            std::fclose(written);
    }
}

} // namespace
