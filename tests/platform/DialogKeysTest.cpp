// The keys a running dialog answers: Tab and Shift+Tab among the tab stops, the arrows within a group,
// Space and Enter pressing buttons, Escape; the edit keeping its own keys; the focus mark that only
// the keyboard brings out.

#include "DialogTestSupport.h"
#include "controls/FocusMark.h"
#include "support/TestOutput.h"

#include <string>
#include <vector>

namespace {

// IDOK and IDCANCEL are the ids that Enter and Escape send, and the rest are the test's own. A
// value is never shared.
constexpr int kOk = IDOK, kCancel = IDCANCEL, kLabel = 10, kEdit = 11, kDisabledBox = 12, kBox = 13,
              kUnstoppedBox = 14, kFirstRadio = 20, kSecondRadio = 21, kDisabledRadio = 22, kLastRadio = 23,
              kGo = 30;
// In template order, so the checked buttons are noted in that order.
constexpr int kRadios[] = {kFirstRadio, kSecondRadio, kDisabledRadio, kLastRadio};
// Virtual-key codes fit in 16 bits, so this code can never equal a real key.
constexpr UINT kShiftTab = 0x10000 | VK_TAB; // a made-up code for the test's tables

// OK and Cancel, a label, an edit, three check boxes (one disabled, one no tab stop), a group of four
// radio buttons (the third disabled) and Go, the default button, which starts a group of its own.
class DialogKeysTest : public DialogTest {
protected:
    // Template order is tab order. WS_GROUP on the first radio button and on Go splits the
    // controls into three groups: OK through Music, the four radio buttons, and Go alone. Only the
    // radio buttons have no WS_TABSTOP.
    DialogKeysTest() {
        form.control(u"BUTTON", kOk, BS_PUSHBUTTON | WS_TABSTOP, RECT{5, 130, 45, 144}, u"OK")
            .control(u"BUTTON", kCancel, BS_PUSHBUTTON | WS_TABSTOP, RECT{50, 130, 90, 144}, u"Cancel")
            .control(u"STATIC", kLabel, SS_LEFT, RECT{5, 5, 60, 13}, u"Name:")
            .control(u"EDIT", kEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{60, 4, 130, 18}, u"")
            .control(u"BUTTON", kDisabledBox, BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, RECT{5, 22, 90, 32},
                     u"Disabled")
            .control(u"BUTTON", kBox, BS_AUTOCHECKBOX | WS_TABSTOP, RECT{5, 34, 90, 44}, u"Sound")
            .control(u"BUTTON", kUnstoppedBox, BS_AUTOCHECKBOX, RECT{5, 46, 90, 56}, u"Music")
            .control(u"BUTTON", kFirstRadio, BS_AUTORADIOBUTTON | WS_GROUP, RECT{5, 60, 90, 70}, u"Slow")
            .control(u"BUTTON", kSecondRadio, BS_AUTORADIOBUTTON, RECT{5, 72, 90, 82}, u"Steady")
            .control(u"BUTTON", kDisabledRadio, BS_AUTORADIOBUTTON | WS_DISABLED, RECT{5, 84, 90, 94},
                     u"Quick")
            .control(u"BUTTON", kLastRadio, BS_AUTORADIOBUTTON, RECT{5, 96, 90, 106}, u"Quickest")
            .control(u"BUTTON", kGo, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, RECT{95, 130, 135, 144},
                     u"Go");
    }

    // Runs the form with the first radio button checked and the focus on `start`, pressing `keys` one a
    // step. Before each key and after the last, the id of the focused control is noted (0 for none).
    // The dialog ends on OK, Cancel and Go with their ids; unless the last key ends it, Escape follows.
    INT_PTR runKeys(int start, const std::vector<UINT>& keys, bool lastKeyEnds = false) {
        // Each call clears what the previous run noted, so a test's loop can call it once per
        // case.
        focusIds.clear();
        radiosChecked.clear();
        commands.clear();
        dialogHandler() = [this, start](HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                // The radio group starts with a checked button, which the tests treat as the
                // group's one tab stop.
                SendMessageW(GetDlgItem(hwnd, kFirstRadio), BM_SETCHECK, BST_CHECKED, 0);
                SetFocus(GetDlgItem(hwnd, start));
                // A start of 0 finds no control, so SetFocus gets null and the dialog begins with
                // nothing focused. FALSE keeps the dialog from choosing a focus of its own.
                return FALSE;
            }
            if (message == WM_COMMAND) {
                commands.push_back(static_cast<int>(wParam));
                // Other commands fall through to std::nullopt, so pressing a box or a radio button
                // is noted but ends nothing.
                if (wParam == kGo || wParam == kOk || wParam == kCancel) {
                    EndDialog(hwnd, static_cast<INT_PTR>(wParam));
                    return TRUE;
                }
            }
            return std::nullopt;
        };
        // One step per key, with the focus noted before the key. With the Escape step as well,
        // keys {Tab, Tab} give three focus entries: the start, then the focus after each Tab.
        for (UINT key : keys)
            session.whenWaiting([this, key] {
                noteFocus();
                press(key);
            });
        // When the last key ends the dialog, no Escape follows, so the focus after that key is
        // never noted.
        if (!lastKeyEnds)
            session.whenWaiting([this] {
                noteFocus();
                session.key(VK_ESCAPE);
            });
        return run(form.get());
    }

    void noteFocus() {
        HWND focus = GetFocus();
        // Only a direct child of the top dialog counts as a focused control. Focus elsewhere, or
        // none, is noted as 0.
        bool control = focus && GetParent(focus) == session.topDialog();
        focusIds.push_back(control ? GetWindowLongW(focus, GWL_ID) : 0);
        std::vector<int> checked;
        for (int id : kRadios)
            if (session.isChecked(id))
                checked.push_back(id);
        radiosChecked.push_back(checked);
        // Overwritten at each note, so only the last value remains.
        boxChecked = session.isChecked(kBox);
    }

    void press(UINT key) {
        if (key == kShiftTab) {
            // In one burst: Shift is still down while the Tab is handled, though let go since.
            session.keyDown(VK_SHIFT);
            session.key(VK_TAB, u'\t');
            session.keyUp(VK_SHIFT);
        } else {
            // Only Space is sent with a character. Every other key, Tab included, goes with 0.
            session.key(key, key == VK_SPACE ? u' ' : 0);
        }
    }

    TemplateWriter form{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Keys", 140, 150};
    std::vector<int> focusIds;
    std::vector<std::vector<int>> radiosChecked; // noted with the focus
    bool boxChecked = false;                     // as last noted
    std::vector<int> commands;
};

// From OK, six Tabs visit every stop once and land on OK again, passing the label, the disabled
// box, Music and the three unchecked radio buttons.
TEST_F(DialogKeysTest, TabAndShiftTabVisitTheEnabledTabStopsInTemplateOrderRoundTheEnds) {
    struct Case {
        const char* name;
        int start;
        std::vector<UINT> keys;
        std::vector<int> focus; // the start, then after each key
    };
    // The label, the disabled box, the box without a tab stop and the unchecked radio buttons are passed.
    const Case cases[] = {
        {"Tab goes forward and round",
         kOk,
         {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB},
         {kOk, kCancel, kEdit, kBox, kFirstRadio, kGo, kOk}},
        {"Shift+Tab goes back and round",
         kCancel,
         {kShiftTab, kShiftTab, kShiftTab, kShiftTab},
         {kCancel, kOk, kGo, kFirstRadio, kBox}},
        {"the two undo each other",
         kEdit,
         {VK_TAB, kShiftTab, kShiftTab, VK_TAB},
         {kEdit, kBox, kEdit, kCancel, kEdit}},
        {"with no focused control Tab starts at the first tab stop", 0, {VK_TAB}, {0, kOk}},
        {"and Shift+Tab at the last", 0, {kShiftTab}, {0, kGo}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runKeys(c.start, c.keys), IDCANCEL) << c.name;
        EXPECT_EQ(focusIds, c.focus) << c.name;
        // The one command is the Cancel that the trailing Escape sends.
        EXPECT_TRUE(commands == std::vector<int>{kCancel}) << c.name << ": Tab presses nothing";
    }
}

TEST_F(DialogKeysTest, TheRadioGroupIsOneTabStopAtItsCheckedButton) {
    // Steady is chosen by a tap; Tab from the box then lands on it, not on the first of the group.
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SendMessageW(GetDlgItem(hwnd, kFirstRadio), BM_SETCHECK, BST_CHECKED, 0);
            SetFocus(GetDlgItem(hwnd, kBox));
            return FALSE;
        }
        if (message == WM_COMMAND && wParam == kCancel)
            EndDialog(hwnd, IDCANCEL);
        // Every command is answered as handled, so the tap on Steady only checks it, and only
        // Cancel ends the dialog.
        return message == WM_COMMAND ? std::optional<INT_PTR>(TRUE) : std::nullopt;
    };
    int focused = 0;
    // A tap on the auto radio button checks Steady and unchecks Slow.
    session.whenWaiting([&] { EXPECT_TRUE(session.click(kSecondRadio)); });
    session.whenWaiting([&] {
        // The focus is put back on the box, which the tap moved to Steady, so the Tab starts from
        // the box.
        SetFocus(session.dialogControl(kBox));
        session.key(VK_TAB, u'\t');
    });
    session.whenWaiting([&] {
        focused = GetWindowLongW(GetFocus(), GWL_ID);
        session.key(VK_ESCAPE);
    });
    EXPECT_EQ(run(form.get()), IDCANCEL);
    EXPECT_EQ(focused, kSecondRadio);
}

// Every case starts on Slow. Up or Left from the first button goes round to the last, and the
// disabled Quick is passed both ways.
TEST_F(DialogKeysTest, ArrowsMoveWithinTheRadioGroupCheckingTheButtonAndTellingTheDialog) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        int focus;   // after the keys
        int checked; // the one radio button checked after the keys
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"down checks the next", {VK_DOWN}, kSecondRadio, kSecondRadio, {kSecondRadio}},
        {"right too", {VK_RIGHT}, kSecondRadio, kSecondRadio, {kSecondRadio}},
        {"the disabled one is passed",
         {VK_DOWN, VK_DOWN},
         kLastRadio,
         kLastRadio,
         {kSecondRadio, kLastRadio}},
        {"up goes round to the last", {VK_UP}, kLastRadio, kLastRadio, {kLastRadio}},
        {"left too, then back", {VK_LEFT, VK_LEFT}, kSecondRadio, kSecondRadio, {kLastRadio, kSecondRadio}},
        {"down past the end stays in the group",
         {VK_UP, VK_DOWN},
         kFirstRadio,
         kFirstRadio,
         {kLastRadio, kFirstRadio}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runKeys(kFirstRadio, c.keys), IDCANCEL) << c.name;
        EXPECT_EQ(focusIds.back(), c.focus) << c.name;
        EXPECT_EQ(radiosChecked.back(), std::vector<int>{c.checked}) << c.name;
        // The table lists one command per move, and the trailing Escape adds Cancel.
        std::vector<int> expected = c.commands;
        expected.push_back(kCancel);
        EXPECT_EQ(commands, expected) << c.name << ": each move notifies as a tap does";
    }
}

// Arrows outside the radio group check nothing. They move among the group's enabled controls
// whether or not those are tab stops, and they pass the label.
TEST_F(DialogKeysTest, ArrowsOnOtherControlsMoveAmongTheirGroupsOwnButtons) {
    struct Case {
        const char* name;
        int start;
        UINT key;
        int focus;
    };
    // OK's group runs from the first control to the radio group: OK, Cancel, the edit and the enabled boxes.
    const Case cases[] = {
        {"right from OK", kOk, VK_RIGHT, kCancel},
        {"left from OK goes round to the last of the group", kOk, VK_LEFT, kUnstoppedBox},
        {"right from Cancel passes the label", kCancel, VK_RIGHT, kEdit},
        {"up from the box passes the disabled one", kBox, VK_UP, kEdit},
        {"down from the box to the one without a tab stop", kBox, VK_DOWN, kUnstoppedBox},
        {"Go is a group of its own", kGo, VK_DOWN, kGo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runKeys(c.start, {c.key}), IDCANCEL) << c.name;
        EXPECT_EQ(focusIds.back(), c.focus) << c.name;
        EXPECT_EQ(radiosChecked.back(), std::vector<int>{kFirstRadio})
            << c.name << ": no radio button changes";
        EXPECT_EQ(commands, std::vector<int>{kCancel}) << c.name << ": moving presses nothing";
    }
}

// Each case checks the dialog's result, the commands sent and the box's last state. For example,
// from OK, Tab draws Cancel as the default, so Enter ends with IDCANCEL and not with Go.
TEST_F(DialogKeysTest, SpaceEnterAndEscapePressTheButtonsAPlayerMeans) {
    struct Case {
        const char* name;
        int start;
        std::vector<UINT> keys;
        bool lastKeyEnds;
        INT_PTR result;
        std::vector<int> commands;
        bool boxChecked; // as noted last
    };
    const Case cases[] = {
        {"Space presses the focused push button", kOk, {VK_SPACE}, true, IDOK, {kOk}, false},
        {"Space toggles the box, which keeps the focus",
         kBox,
         {VK_SPACE, VK_SPACE, VK_SPACE},
         false,
         IDCANCEL,
         {kBox, kBox, kBox, kCancel},
         true},
        {"Space chooses the radio button",
         kLastRadio,
         {VK_SPACE},
         false,
         IDCANCEL,
         {kLastRadio, kCancel},
         false},
        {"Enter presses the default button", kBox, {VK_RETURN}, true, kGo, {kGo}, false},
        {"from the edit too", kEdit, {VK_RETURN}, true, kGo, {kGo}, false},
        {"Enter presses the focused push button a key drew as the default",
         kOk,
         {VK_TAB, VK_RETURN},
         true,
         IDCANCEL,
         {kCancel},
         false},
        {"before any key, the default drawn, not the push button the program focused",
         kCancel,
         {VK_RETURN},
         true,
         kGo,
         {kGo},
         false},
        {"Escape is Cancel wherever the focus is", kGo, {VK_ESCAPE}, true, IDCANCEL, {kCancel}, false},
        {"Tab then Space presses what Tab reached",
         kEdit,
         {kShiftTab, VK_SPACE},
         true,
         IDCANCEL,
         {kCancel},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runKeys(c.start, c.keys, c.lastKeyEnds), c.result) << c.name;
        EXPECT_EQ(commands, c.commands) << c.name;
        EXPECT_EQ(boxChecked, c.boxChecked) << c.name;
        // After Space the box or the radio button keeps the focus, so the focus noted before
        // Escape is still the start.
        if (!c.lastKeyEnds) {
            EXPECT_EQ(focusIds.back(), c.start) << c.name;
        }
    }
}

// The key is held with keyDown, a wait and keyUp, so the repeats that come while it is held count
// as well.
TEST_F(DialogKeysTest, AHeldTabOrArrowWalksOnButAHeldSpacePressesOnce) {
    struct Case {
        const char* name;
        int start;
        UINT key;
        WCHAR ch;
        int focus; // when the key is let go
        std::vector<int> commands;
        bool boxChecked;
    };
    // Held for the press and three repeats.
    constexpr uint32_t kHoldMs = 580;
    const Case cases[] = {
        {"Tab", kOk, VK_TAB, u'\t', kFirstRadio, {kCancel}, false},
        {"Down among the group's own buttons",
         kFirstRadio,
         VK_DOWN,
         0,
         kSecondRadio,
         {kSecondRadio, kLastRadio, kFirstRadio, kSecondRadio, kCancel},
         false},
        {"Space on a box", kBox, VK_SPACE, u' ', kBox, {kBox, kCancel}, true},
    };
    for (const Case& c : cases) {
        // These steps are queued before runKeys adds its Escape step, so they run first. runKeys
        // gets no keys, and it notes the focus only once, after the key is let go.
        session.whenWaiting([&] { session.keyDown(c.key, c.ch); });
        session.thenWait(kHoldMs);
        session.whenWaiting([&] { session.keyUp(c.key); });
        EXPECT_EQ(runKeys(c.start, {}), IDCANCEL) << c.name;
        // A held Tab from OK moves four stops: Cancel, the edit, the box and Slow. A held Down
        // walks Steady, Quickest, Slow and Steady, and each move sends a command.
        EXPECT_EQ(focusIds, std::vector<int>{c.focus}) << c.name;
        EXPECT_EQ(commands, c.commands) << c.name;
        EXPECT_EQ(boxChecked, c.boxChecked) << c.name;
    }
}

TEST_F(DialogKeysTest, TheEditKeepsSpaceAndTheArrowsForItsText) {
    std::u16string text;
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SetFocus(GetDlgItem(hwnd, kEdit));
            return FALSE;
        }
        if (message == WM_COMMAND && wParam == kGo)
            EndDialog(hwnd, kGo);
        return std::nullopt;
    };
    session.whenWaiting([&] {
        // "ab", Left puts the caret between a and b, Space inserts " ", Right passes b, and "c" is
        // appended, giving "a bc".
        session.type(u"ab");
        session.key(VK_LEFT);
        session.key(VK_SPACE, u' ');
        session.key(VK_RIGHT);
        session.type(u"c");
    });
    session.whenWaiting([&] {
        text = session.controlText(kEdit);
        // Enter from the edit presses Go, the default button, whose command the handler turns into
        // the result.
        session.key(VK_RETURN, u'\r');
    });
    EXPECT_EQ(run(form.get()), kGo);
    EXPECT_EQ(text, u"a bc");
}

TEST_F(DialogKeysTest, TheFocusMarkShowsOnlyOnceTheKeyboardIsUsedAndFollowsTheFocus) {
    // Reads every pixel of the control's window rectangle, so two reads are equal only when the
    // control looks exactly the same.
    auto pixelsOf = [this](int id) {
        RECT r{};
        GetWindowRect(session.dialogControl(id), &r);
        std::vector<uint32_t> pixels;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                pixels.push_back(session.pixel(x, y));
        return pixels;
    };
    // Captured by reference, so the change before the second run takes effect there.
    int startFocus = kOk;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SetFocus(GetDlgItem(hwnd, startFocus));
            return FALSE;
        }
        return std::nullopt;
    };
    std::vector<uint32_t> okFocused, cancelAlone, boxTapped, okAfterTab, cancelAfterTab, cancelLeft,
        boxReached;
    session.whenWaiting([&] {
        // Taken before any key, while OK is focused and shows no mark.
        okFocused = pixelsOf(kOk);
        cancelAlone = pixelsOf(kCancel);
        EXPECT_TRUE(session.click(kBox));
    });
    session.whenWaiting([&] {
        EXPECT_EQ(pixelsOf(kOk), okFocused) << "a tap shows no mark";
        // The tap gave the box the focus, unmarked; the program hands it back to OK.
        boxTapped = pixelsOf(kBox);
        // The program moves the focus back to OK before the first key, so the Tab goes from OK to
        // Cancel.
        SetFocus(session.dialogControl(kOk));
        session.key(VK_TAB, u'\t');
    });
    session.whenWaiting([&] {
        okAfterTab = pixelsOf(kOk);
        cancelAfterTab = pixelsOf(kCancel);
        // Two more Tabs go from Cancel through the edit to the box.
        session.key(VK_TAB, u'\t');
        session.key(VK_TAB, u'\t');
    });
    session.whenWaiting([&] {
        cancelLeft = pixelsOf(kCancel);
        boxReached = pixelsOf(kBox);
        EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath("dialog-focus-mark.png")));
        session.key(VK_ESCAPE);
    });
    EXPECT_EQ(run(form.get()), IDCANCEL);
    // After the Tab, OK has lost the focus, and it looks as it did while focused before any key.
    EXPECT_EQ(okAfterTab, okFocused) << "OK had the focus but showed no mark before the first key";
    EXPECT_NE(cancelAfterTab, cancelAlone) << "Tab shows the mark on Cancel";
    EXPECT_EQ(cancelLeft, cancelAlone) << "the mark goes with the focus";
    EXPECT_NE(boxReached, boxTapped) << "a check box shows the mark too, where a tap showed none";

    // Another dialog starts without the mark again.
    startFocus = kCancel;
    // Taken in a new dialog before any key, so it matches the first dialog's unfocused Cancel.
    std::vector<uint32_t> cancelFocused;
    session.whenWaiting([&] {
        cancelFocused = pixelsOf(kCancel);
        session.key(VK_ESCAPE);
    });
    EXPECT_EQ(run(form.get()), IDCANCEL);
    EXPECT_EQ(cancelFocused, cancelAlone);
}

TEST_F(DialogKeysTest, AFocusedControlThatIsDisabledOrHiddenHandsTheFocusToTheNextTabStop) {
    struct Case {
        const char* name;
        int start;
        bool hide; // else disable
        int focus; // after
    };
    // The radio group's stop is its checked button; from Go the next stop is OK, round the end.
    const Case cases[] = {
        {"the box disabled", kBox, false, kFirstRadio},
        {"the box hidden", kBox, true, kFirstRadio},
        {"the edit disabled", kEdit, false, kBox},
        {"Go hidden", kGo, true, kOk},
    };
    for (const Case& c : cases) {
        int focus = -1;
        bool marked = false;
        dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                SendMessageW(GetDlgItem(hwnd, kFirstRadio), BM_SETCHECK, BST_CHECKED, 0);
                SetFocus(GetDlgItem(hwnd, c.start));
                return FALSE;
            }
            return std::nullopt;
        };
        session.whenWaiting([&] {
            HWND control = session.dialogControl(c.start);
            // The change is made by the program, with no key, so the focus moves as the control
            // stops being able to hold it.
            if (c.hide)
                ShowWindow(control, SW_HIDE);
            else
                EnableWindow(control, FALSE);
            HWND now = GetFocus();
            // Read in the same step, straight after the change.
            focus = now && GetParent(now) == session.topDialog() ? GetWindowLongW(now, GWL_ID) : 0;
            marked = platform::showsFocusMarks(session.topDialog());
            session.key(VK_ESCAPE);
        });
        EXPECT_EQ(run(form.get()), IDCANCEL) << c.name;
        EXPECT_EQ(focus, c.focus) << c.name;
        EXPECT_FALSE(marked) << c.name << ": the program's own change shows no mark";
    }
}

// The troubleshooter's last page: Enter on Next leads there, and Next, disabled by its own press,
// hands the focus on to Close, which the next Enter presses.
TEST_F(DialogKeysTest, AButtonWhosePressDisablesItHandsTheFocusOnAndTheNextKeyPressesThatButton) {
    constexpr int kClose = 40, kBack = 41, kNext = 42, kPages = 3;
    TemplateWriter pages(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Pages", 140, 60);
    pages.control(u"BUTTON", kClose, BS_PUSHBUTTON | WS_TABSTOP, RECT{5, 40, 45, 54}, u"Close")
        .control(u"BUTTON", kBack, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, RECT{50, 40, 90, 54}, u"Back")
        .control(u"BUTTON", kNext, BS_PUSHBUTTON | WS_TABSTOP, RECT{95, 40, 135, 54}, u"Next");
    // The dialog opens on page 1. Each Next goes on a page, and Next is disabled on reaching page
    // 3.
    int page = 1;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SetFocus(GetDlgItem(hwnd, kClose));
            return FALSE;
        }
        if (message == WM_COMMAND && wParam == kNext) {
            ++page;
            EnableWindow(GetDlgItem(hwnd, kBack), TRUE);
            // After the second Next, page equals 3, and Next disables itself while it still has
            // the focus.
            EnableWindow(GetDlgItem(hwnd, kNext), page < kPages);
            return TRUE;
        }
        if (message == WM_COMMAND && wParam == kClose) {
            EndDialog(hwnd, kClose);
            return TRUE;
        }
        return std::nullopt;
    };
    std::vector<int> focusSeen;
    auto noteFocusAndPress = [&](UINT key, WCHAR ch) {
        // key and ch are copied, because the step runs later, after the call that queued it has
        // returned.
        session.whenWaiting([&, key, ch] {
            HWND now = GetFocus();
            focusSeen.push_back(now && GetParent(now) == session.topDialog() ? GetWindowLongW(now, GWL_ID)
                                                                             : 0);
            session.key(key, ch);
        });
    };
    // Tab from Close passes the disabled Back and reaches Next. Two Enters press Next, and the
    // third presses Close, which the focus reached once Next was disabled.
    noteFocusAndPress(VK_TAB, u'\t');
    for (int i = 0; i < kPages; ++i)
        noteFocusAndPress(VK_RETURN, u'\r');
    EXPECT_EQ(run(pages.get()), kClose);
    EXPECT_EQ(page, kPages);
    EXPECT_EQ(focusSeen, (std::vector<int>{kClose, kNext, kNext, kClose}));
}

TEST_F(DialogKeysTest, NextDlgCtlGoesToTheControlItNamesOrToTheNextOrPreviousTabStop) {
    focusIds.clear();
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        SendMessageW(GetDlgItem(hwnd, kFirstRadio), BM_SETCHECK, BST_CHECKED, 0);
        SetFocus(GetDlgItem(hwnd, kOk));
        return FALSE;
    };
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        // With lParam TRUE, wParam is the control to focus.
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(session.dialogControl(kBox)), TRUE);
        noteFocus();
        // With lParam FALSE, wParam 0 moves to the next tab stop and a nonzero wParam to the
        // previous one: box, then Slow (the group's checked stop), back to the box, then the edit.
        SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
        noteFocus();
        SendMessageW(dialog, WM_NEXTDLGCTL, 1, FALSE);
        noteFocus();
        SendMessageW(dialog, WM_NEXTDLGCTL, 1, FALSE);
        noteFocus();
        session.key(VK_ESCAPE);
    });
    // Only the focus is checked, not the result.
    run(form.get());
    EXPECT_EQ(focusIds, (std::vector<int>{kBox, kFirstRadio, kBox, kEdit}));
}

// A control that keeps the Right arrow for itself and leaves Left to the dialog, which it can tell
// only from the key it is asked about.
LRESULT CALLBACK rightKeeperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_GETDLGCODE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // lParam is the message that the dialog asks about, or null when the question concerns no key.
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    // Both the asked message and wParam must name Right, so Left and a question with no message
    // get 0, and Left is left to the dialog.
    const bool right = key && key->message == WM_KEYDOWN && key->wParam == VK_RIGHT && wParam == VK_RIGHT;
    return right ? DLGC_WANTARROWS : 0;
}

// A control of the program's own that is only a label.
LRESULT CALLBACK labelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answers that it is a label, so the dialog never gives it the focus, though it has
    // WS_TABSTOP.
    return message == WM_GETDLGCODE ? DLGC_STATIC : DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerTestClass(const char16_t* name, WNDPROC proc) {
    WNDCLASSW fields{};
    fields.lpfnWndProc = proc;
    fields.lpszClassName = name;
    RegisterClassW(&fields); // made by an earlier test already, when it fails
}

TEST_F(DialogKeysTest, AControlIsAskedAboutEachKeyAndKeepsTheOnesItWants) {
    constexpr int kKeeper = 50;
    registerTestClass(u"RightKeeper", rightKeeperProc);
    TemplateWriter row(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Row", 140, 40);
    // No WS_GROUP after OK, so all three controls form one group, and Left from the keeper goes
    // back to OK.
    row.control(u"BUTTON", kOk, BS_PUSHBUTTON | WS_TABSTOP, RECT{5, 20, 45, 34}, u"OK")
        .control(u"RightKeeper", kKeeper, WS_TABSTOP, RECT{50, 20, 90, 34}, u"")
        .control(u"BUTTON", kCancel, BS_PUSHBUTTON | WS_TABSTOP, RECT{95, 20, 135, 34}, u"Cancel");
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        SetFocus(GetDlgItem(hwnd, kKeeper));
        return FALSE;
    };
    int afterRight = 0, afterLeft = 0;
    // Counts any focused window, not only the dialog's controls.
    auto focusId = [&] { return GetFocus() ? GetWindowLongW(GetFocus(), GWL_ID) : 0; };
    session.whenWaiting([&] { session.key(VK_RIGHT); });
    session.whenWaiting([&] {
        afterRight = focusId();
        session.key(VK_LEFT);
    });
    session.whenWaiting([&] {
        afterLeft = focusId();
        session.key(VK_ESCAPE);
    });
    run(row.get());
    EXPECT_EQ(afterRight, kKeeper) << "Right stays with the control";
    EXPECT_EQ(afterLeft, kOk) << "Left moves within the group";
}

TEST_F(DialogKeysTest, TheFirstFocusIsTheFirstControlInTemplateOrderThatCanTakeIt) {
    constexpr int kOwnLabel = 51, kFirstBox = 52, kSecondBox = 53;
    registerTestClass(u"OwnLabel", labelProc);
    TemplateWriter boxes(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Boxes", 140, 60);
    // The first two controls are tab stops that can't take the focus: the label answers
    // DLGC_STATIC, and the box is disabled.
    boxes.control(u"OwnLabel", kOwnLabel, WS_TABSTOP, RECT{5, 4, 90, 14}, u"")
        .control(u"BUTTON", kDisabledBox, BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, RECT{5, 16, 90, 26},
                 u"Off")
        .control(u"BUTTON", kFirstBox, BS_AUTOCHECKBOX | WS_TABSTOP, RECT{5, 28, 90, 38}, u"First")
        .control(u"BUTTON", kSecondBox, BS_AUTOCHECKBOX | WS_TABSTOP, RECT{5, 40, 90, 50}, u"Second");
    HWND offered = nullptr;
    dialogHandler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // The wParam of WM_INITDIALOG is the control that the dialog offers to focus. Returning
        // TRUE lets the dialog focus it.
        if (message == WM_INITDIALOG)
            offered = reinterpret_cast<HWND>(wParam);
        return message == WM_INITDIALOG ? std::optional<INT_PTR>(TRUE) : std::nullopt;
    };
    HWND first = nullptr, focus = nullptr;
    session.whenWaiting([&] {
        first = session.dialogControl(kFirstBox);
        focus = GetFocus();
        session.key(VK_ESCAPE);
    });
    run(boxes.get());
    EXPECT_EQ(offered, first) << "neither the label nor the disabled box";
    EXPECT_EQ(focus, first);
}

TEST_F(DialogKeysTest, ATapGivesTheFocusToATabStopAndTabGoesOnFromThere) {
    struct Case {
        const char* name;
        int start;
        int tapped;
        int afterTab;
    };
    // The radio group's stop is its checked button, which a tap on another radio button moves.
    const Case cases[] = {
        {"the focused box", kBox, kBox, kFirstRadio},
        {"another box", kEdit, kBox, kFirstRadio},
        {"a push button", kBox, kCancel, kEdit},
        {"a radio button", kBox, kSecondRadio, kGo},
        {"a box that is no tab stop keeps the focus where it was", kEdit, kUnstoppedBox, kBox},
    };
    for (const Case& c : cases) {
        focusIds.clear();
        // While closing is false, a tapped Cancel is answered as handled and ends nothing. Only
        // the Escape sent after closing is set is let through.
        bool closing = false;
        dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                SendMessageW(GetDlgItem(hwnd, kFirstRadio), BM_SETCHECK, BST_CHECKED, 0);
                SetFocus(GetDlgItem(hwnd, c.start));
                return FALSE;
            }
            if (message == WM_COMMAND && wParam == kCancel && !closing)
                return TRUE; // a tapped Cancel ends nothing
            return std::nullopt;
        };
        // The tap goes to the control's window itself, not to a point in the dialog.
        session.whenWaiting([&] { session.tapWindow(session.dialogControl(c.tapped)); });
        session.whenWaiting([&] { session.key(VK_TAB, u'\t'); });
        session.whenWaiting([&] {
            noteFocus();
            closing = true;
            session.key(VK_ESCAPE);
        });
        run(form.get());
        // One entry: the focus after the Tab that follows the tap. For example, a tap on Steady
        // moves the group's stop there, so Tab goes on to Go.
        EXPECT_EQ(focusIds, std::vector<int>{c.afterTab}) << c.name;
    }
}

} // namespace
