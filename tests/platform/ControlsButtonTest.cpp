// The "BUTTON" class: clicks and their notifications, check boxes and radio groups, owner-drawn
// buttons, classes derived from it, and the keyboard focus after a click.

#include "DialogTestSupport.h"
#include "controls/FocusMark.h"
#include "support/DefaultLook.h"

#include <map>

namespace {

using testsupport::framedAsDefault;

// Ids of controls in the dialog built from gameTemplate(kOptionsDialog): the rows below treat the
// first four as one radio group and the last two as check boxes.
constexpr int kCrawl = 1114, kWalk = 1115, kRun = 1116, kRunForrest = 1122;
constexpr int kSoundEffects = 1104, kSoundAtEachDot = 1118;
// The six controls whose check state every row reads, whether it clicks them or not.
constexpr int kOptionsChecks[] = {kCrawl, kWalk, kRun, kRunForrest, kSoundEffects, kSoundAtEachDot};

TEST_F(DialogTest, RadioButtonsCheckOnlyWithinTheirGroupAndCheckBoxesToggle) {
    struct Case {
        const char* name;
        std::vector<int> clicks;
        std::vector<int> checked; // after the clicks, among the six
    };
    const Case cases[] = {
        {"one radio button", {kWalk}, {kWalk}},
        {"the last radio button wins", {kWalk, kRunForrest, kCrawl}, {kCrawl}},
        {"a radio button clicked twice stays", {kRun, kRun}, {kRun}},
        {"a check box toggles", {kSoundEffects}, {kSoundEffects}},
        {"a check box clicked twice", {kSoundEffects, kSoundEffects}, {}},
        {"check boxes are no group",
         {kSoundEffects, kSoundAtEachDot, kWalk},
         {kWalk, kSoundEffects, kSoundAtEachDot}},
        {"a radio click leaves the check boxes", {kSoundAtEachDot, kRun, kCrawl}, {kCrawl, kSoundAtEachDot}},
    };
    // Each row runs the dialog anew from its template, so no check state carries over from the row
    // before.
    for (const Case& c : cases) {
        std::map<int, bool> states;
        for (int id : c.clicks)
            session.whenWaiting([&, id] { EXPECT_TRUE(session.click(id)); });
        // The states are read before Escape closes the dialog, because its controls go with it.
        session.whenWaiting([&] {
            for (int id : kOptionsChecks)
                states[id] = session.isChecked(id);
            session.key(VK_ESCAPE);
        });
        run(gameTemplate(kOptionsDialog));
        for (int id : kOptionsChecks) {
            // For the row whose clicks are kSoundAtEachDot, kRun, kCrawl, clicking kCrawl unchecks
            // kRun in its group while the check box stays, so only kCrawl and kSoundAtEachDot are
            // expected checked.
            bool expected = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ(states[id], expected) << c.name << ": control " << id;
        }
    }
}

TEST_F(DialogTest, ClicksNotifyTheDialogWithTheIdAsTheWholeWParamButSetCheckIsSilent) {
    std::vector<WPARAM> commands;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // Setting checks during WM_INITDIALOG must send no WM_COMMAND, so the only commands
            // are the click on kWalk and the Cancel.
            SendMessageW(GetDlgItem(hwnd, kRun), BM_SETCHECK, BST_CHECKED, 0);
            SendMessageW(GetDlgItem(hwnd, kSoundEffects), BM_SETCHECK, BST_CHECKED, 0);
        }
        if (message == WM_COMMAND) {
            commands.push_back(wParam);
            // lParam carries the window of the control whose id is in the low word.
            EXPECT_EQ(reinterpret_cast<HWND>(lParam), GetDlgItem(hwnd, LOWORD(wParam)));
        }
        return std::nullopt;
    };
    bool runChecked = false, effectsChecked = false;
    session.whenWaiting([&] {
        runChecked = session.isChecked(kRun);
        effectsChecked = session.isChecked(kSoundEffects);
        session.click(kWalk);
    });
    // Control 2 is the Cancel button, so run ends with IDCANCEL.
    session.whenWaiting([&] { session.click(2); });
    EXPECT_EQ(run(gameTemplate(kOptionsDialog)), IDCANCEL);
    EXPECT_TRUE(runChecked);
    EXPECT_TRUE(effectsChecked);
    // Each wParam equals a bare id because BN_CLICKED, the high word of a click's notification, is
    // 0.
    EXPECT_EQ(commands, (std::vector<WPARAM>{kWalk, IDCANCEL}));
}

TEST_F(DialogTest, APressIsAClickOnlyWhenTheStylusIsLiftedInsideAndTheButtonIsEnabled) {
    std::vector<WPARAM> commands;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            EnableWindow(GetDlgItem(hwnd, kSoundAtEachDot), FALSE);
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return std::nullopt;
    };
    session.whenWaiting([&] {
        RECT r;
        GetWindowRect(session.dialogControl(kSoundEffects), &r);
        // Pressed 2 pixels inside kSoundEffects, dragged 30 pixels past its right edge and lifted
        // there, this makes no click, so only Escape's IDCANCEL is recorded.
        session.stylusDown(r.left + 2, r.top + 2);
        session.stylusMove(r.right + 30, r.top + 2);
        session.stylusUp(r.right + 30, r.top + 2);
        session.click(kSoundAtEachDot);
    });
    session.whenWaiting([&] { session.key(VK_ESCAPE); });
    run(gameTemplate(kOptionsDialog));
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDCANCEL}));
}

class ButtonTest : public WindowTest {
protected:
    ButtonTest() {
        main = makeTopLevel();
        // Lets main's creation messages finish before a test starts sending or recording.
        session.runUntilIdle();
    }

    // The default rectangle is 80 by 30 at (20, 20) in main, so a tap at (30, 30) lands on such a
    // button, and one at (30, 70) lands on a button made at {20, 60, 100, 90}.
    HWND makeButton(const char16_t* className, DWORD style, UINT_PTR id, RECT r = {20, 20, 100, 50}) {
        return CreateWindowExW(0, className, u"Press", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, main, reinterpret_cast<HMENU>(id), nullptr,
                               nullptr);
    }

    // Picks from the log only what reached main, such as a button's notifications to its parent.
    std::vector<RecordedMessage> toMain(UINT message) const {
        std::vector<RecordedMessage> out;
        for (const RecordedMessage& m : log())
            if (m.hwnd == main && m.message == message)
                out.push_back(m);
        return out;
    }

    HWND main = nullptr;
};

// A class derived from BUTTON as a program makes one: its own procedure in front, its own extra
// bytes, everything else passed on.
WNDPROC baseButtonProc = nullptr;
// Passes every message to BUTTON's own procedure, so baseButtonProc must be set before any
// DerivedButton window exists.
LRESULT CALLBACK derivedButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(baseButtonProc, hwnd, message, wParam, lParam);
}

TEST_F(ButtonTest, AnOwnerDrawnButtonOfADerivedClassReportsPressAndReleaseAndAZeroIdClick) {
    WNDCLASSW base{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"BUTTON", &base));
    baseButtonProc = base.lpfnWndProc;
    WNDCLASSW derived = base;
    derived.lpfnWndProc = derivedButtonProc;
    derived.cbWndExtra = 12;
    derived.lpszClassName = u"DerivedButton";
    ASSERT_NE(RegisterClassW(&derived), 0);

    HWND button = makeButton(u"DerivedButton", BS_DEFPUSHBUTTON, 0);
    // The type bits are combined by OR here: BS_DEFPUSHBUTTON is 0x1 and BS_OWNERDRAW is 0xB, and
    // 0x1 | 0xB is 0xB, so the button becomes owner-drawn after it was made.
    SetWindowLongW(button, GWL_STYLE, GetWindowLongW(button, GWL_STYLE) | BS_OWNERDRAW);
    std::vector<UINT> drawStates;
    handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd == main && message == WM_DRAWITEM) {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // wParam is the control id, 0 here, and rcItem is in the button's own coordinates,
            // running from 0 to its 80-pixel width.
            EXPECT_EQ(wParam, 0u);
            EXPECT_EQ(item->CtlType, static_cast<UINT>(ODT_BUTTON));
            EXPECT_EQ(item->hwndItem, button);
            EXPECT_EQ(item->rcItem.left, 0);
            EXPECT_EQ(item->rcItem.right, 80);
            // Only draws for a change of selection are kept: ODS_SELECTED on the press, 0 on the
            // release.
            if (item->itemAction == ODA_SELECT)
                drawStates.push_back(item->itemState & ODS_SELECTED);
            return TRUE;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(session.runUntilIdle());
    session.stylusDown(30, 30);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(drawStates, (std::vector<UINT>{ODS_SELECTED}));
    session.stylusUp(30, 30);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(drawStates, (std::vector<UINT>{ODS_SELECTED, 0}));
    auto commands = toMain(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // Id 0 in the low word and BN_CLICKED, which is 0, in the high word make a wParam of 0.
    EXPECT_EQ(commands[0].wParam, 0u) << "id 0 and BN_CLICKED";
    EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), button);
}

// The game's own buttons are no tab stops: a tap leaves the keys with the window that steers.
TEST_F(ButtonTest, ATapGivesTheFocusOnlyToAButtonThatIsATabStop) {
    // The first button lacks WS_TABSTOP and lies under (30, 30); the second has it and lies under
    // (30, 70).
    HWND button = makeButton(u"BUTTON", BS_PUSHBUTTON, 1300);
    HWND stop = makeButton(u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 1301, RECT{20, 60, 100, 90});
    SetFocus(main);
    session.tap(30, 30);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(GetFocus(), main);
    // The tap still clicks the button although the focus stays on main.
    EXPECT_EQ(toMain(WM_COMMAND).size(), 1u);
    // Arrow keys reach main only because the tap left it the focus.
    session.key(VK_LEFT);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(toMain(WM_KEYDOWN).size(), 1u) << "the arrow keys still steer";
    SetFocus(button);
    session.tap(30, 30);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(GetFocus(), button) << "a button that had the focus keeps it, as on a desktop";
    session.tap(30, 70);
    ASSERT_TRUE(session.runUntilIdle());
    // A tap on a tab-stop button takes the focus from the button that had it.
    EXPECT_EQ(GetFocus(), stop);
}

TEST_F(ButtonTest, EveryButtonButAGroupBoxTellsTheDialogKeysWhatButtonItIs) {
    struct Case {
        DWORD type;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        // Adding the type to 1400 keeps the ids apart, and each button is destroyed before the
        // next takes the same place.
        HWND button = makeButton(u"BUTTON", c.type, 1400 + c.type);
        // lParam points at the key message being asked about, as WM_GETDLGCODE carries it.
        MSG space{button, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
        EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, VK_SPACE, reinterpret_cast<LPARAM>(&space)), c.code)
            << "type " << c.type;
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, AnAutomaticThreeStateBoxGoesRoundItsThreeStates) {
    HWND box = makeButton(u"BUTTON", BS_AUTO3STATE, 1500);
    std::vector<LRESULT> states;
    for (int i = 0; i < 3; ++i) {
        // Starting unchecked, the clicks go to checked, then indeterminate, then back to
        // unchecked.
        SendMessageW(box, BM_CLICK, 0, 0);
        states.push_back(SendMessageW(box, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
    HWND twoState = makeButton(u"BUTTON", BS_AUTOCHECKBOX, 1501, RECT{20, 60, 100, 90});
    SendMessageW(twoState, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessageW(twoState, BM_GETCHECK, 0, 0), BST_CHECKED) << "a two-state box has no third";
}

TEST_F(ButtonTest, TheButtonTypeIsReadFromTheCurrentStyle) {
    HWND button = makeButton(u"BUTTON", BS_PUSHBUTTON, 5);
    SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "a push button has no check";
    // The whole style is replaced. The check set while it was a push button was not kept, so the
    // tap turns the box from unchecked to checked.
    SetWindowLongW(button, GWL_STYLE, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
    session.tap(30, 30);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, SetStyleChangesTheButtonsTypeKeepsItsWindowBitsAndRedrawsOnlyWhenAsked) {
    constexpr DWORD kWindowBits = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    HWND button = makeButton(u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 1600);
    ASSERT_TRUE(session.frames(1));
    EXPECT_FALSE(framedAsDefault(session, button));
    // With lParam FALSE the type changes at once, but the button is not drawn again until asked;
    // kWindowBits shows that the WS_ bits survive.
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    ASSERT_TRUE(session.frames(1));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)), kWindowBits | BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(framedAsDefault(session, button)) << "not drawn again";
    // lParam TRUE redraws, so the next frame shows the default frame.
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    ASSERT_TRUE(session.frames(1));
    EXPECT_TRUE(framedAsDefault(session, button));
    // Going back to a plain push button with a redraw takes the default frame away again.
    SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    ASSERT_TRUE(session.frames(1));
    EXPECT_FALSE(framedAsDefault(session, button));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)), kWindowBits | BS_PUSHBUTTON);
}

// The game's own buttons are default push buttons in a plain window, with no tab stop: neither the
// focus nor the keys change them.
TEST_F(ButtonTest, AButtonOutsideADialogKeepsItsStyleWhereverTheFocusGoes) {
    HWND own = makeButton(u"BUTTON", BS_DEFPUSHBUTTON, 1700);
    HWND stop = makeButton(u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 1701, RECT{20, 60, 100, 90});
    platform::showFocusMarks(main);
    SetFocus(own);
    SetFocus(stop);
    // The focus moves between the two buttons by SetFocus and by taps, yet outside a dialog
    // neither button's type follows it.
    session.tap(30, 70);
    ASSERT_TRUE(session.frames(1));
    EXPECT_EQ(GetFocus(), stop);
    session.tap(30, 30);
    ASSERT_TRUE(session.frames(1));
    // own keeps BS_DEFPUSHBUTTON and its default frame, while stop keeps BS_PUSHBUTTON and gets
    // none.
    EXPECT_EQ(GetWindowLongW(own, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(GetWindowLongW(stop, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
    EXPECT_TRUE(framedAsDefault(session, own));
    EXPECT_FALSE(framedAsDefault(session, stop));
}

} // namespace
