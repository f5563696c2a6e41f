// The dialog base: binding to its dialog, the commands that end it, the focus it leaves to the
// platform, and a template the module does not hold.

#include "GameDialogTest.h"

#include "toolkit/Dialog.h"
#include "toolkit/WindowRegistry.h"

namespace {

// Template ids of the module; kMissingTemplate names none, and kCannotShow is what runModal
// answers when it cannot show a dialog.
constexpr int kNamePrompt = 62100;
constexpr int kNameEntry = 62121;
constexpr int kMissingTemplate = 4242;
constexpr INT_PTR kCannotShow = -1;

class DefaultDialogTest : public GameDialogTest {
protected:
    // The test program's own module, from which the templates are loaded.
    HINSTANCE instance = GetModuleHandleW(nullptr);
};

TEST_F(DefaultDialogTest, DialogIsBoundToItsWindowWhileItRuns) {
    Dialog dialog;
    HWND shown = nullptr;
    HWND bound = nullptr;
    session.whenWaiting([&] {
        shown = session.topDialog();
        bound = dialog.handle();
        session.key(VK_RETURN);
    });
    EXPECT_EQ(dialog.runModal(instance, kNamePrompt, main), IDOK);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(bound, shown);
    // findWindowObject maps the shown window back to the Dialog object that runs it.
    EXPECT_EQ(findWindowObject(shown), &dialog);
}

// One WM_COMMAND case: what it sends, whether it alone should end the dialog, and the command sent
// after it.
struct CommandCase {
    const char* what;
    WPARAM wParam;
    bool ends;
    WPARAM closer; // given afterwards, so a dialog that stayed open still ends, with a result of its own
};

// Lets gtest name each parameter by its text instead of printing raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.what;
}

class DefaultCommands : public DefaultDialogTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DefaultCommands, OnlyTheWholeWParamOneOrTwoEndsTheDialog) {
    const CommandCase& c = GetParam();
    Dialog dialog;
    session.whenWaiting([&] {
        SendMessageW(session.topDialog(), WM_COMMAND, c.wParam, 0);
        // SendMessage is handled before it returns, while PostMessage is queued, so the closer
        // reaches the dialog only if the first command left it open.
        PostMessageW(session.topDialog(), WM_COMMAND, c.closer, 0);
    });
    // MAKEWPARAM(IDOK, 1) is 0x10001, not 1, so the dialog must not end on it; the posted IDCANCEL
    // then ends it with 2.
    const int expected = static_cast<int>(c.ends ? c.wParam : c.closer);
    EXPECT_EQ(dialog.runModal(instance, kNamePrompt, main), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, DefaultCommands,
    ::testing::Values(CommandCase{"OK", IDOK, true, IDCANCEL}, CommandCase{"Cancel", IDCANCEL, true, IDOK},
                      CommandCase{"OK with a notification", MAKEWPARAM(IDOK, 1), false, IDCANCEL},
                      CommandCase{"Cancel with a notification", MAKEWPARAM(IDCANCEL, 5), false, IDOK},
                      CommandCase{"another control", 3, false, IDOK},
                      CommandCase{"the entry field", kNameEntry, false, IDCANCEL}));

TEST_F(DefaultDialogTest, DefaultInitLeavesTheFocusUnset) {
    Dialog dialog;
    bool entryFocused = true;
    session.whenWaiting([&] {
        // Read at the first wait, before any key could move the focus.
        entryFocused = GetFocus() == session.dialogControl(kNameEntry);
        session.key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.runModal(instance, kNamePrompt, main), IDCANCEL);
    EXPECT_FALSE(entryFocused) << "the first tab stop gets the focus only when init answers TRUE";
}

TEST_F(DefaultDialogTest, MissingTemplateAnswersThePlatformsFailureAndBindsNothing) {
    Dialog dialog;
    bool waited = false;
    // A template that cannot be loaded must fail before any wait, so this step never runs.
    session.whenWaiting([&] { waited = true; });
    EXPECT_EQ(dialog.runModal(instance, kMissingTemplate, main), kCannotShow);
    // A failed run leaves the Dialog bound to no window.
    EXPECT_EQ(dialog.handle(), nullptr);
    EXPECT_FALSE(waited);
}

} // namespace
