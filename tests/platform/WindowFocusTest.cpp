// Activation, focus, the foreground window and input routing.

#include "WindowTestSupport.h"

namespace {

TEST_F(WindowTest, NewVisibleTopLevelWindowIsActiveWithTheFocus) {
    HWND main = makeTopLevel();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    // Exactly one WM_SETFOCUS reaches the new window, though it is active, foreground and focused
    // all at once.
    EXPECT_EQ(count(main, WM_SETFOCUS), 1);
}

TEST_F(WindowTest, ChildrenDoNotTakeTheFocusWhenCreatedOrTapped) {
    HWND main = makeTopLevel();
    makeChild(main, RECT{30, 105, 210, 135});
    // A tap and a key both go in before the queue is run; the key still reaches main, which shows
    // the tap on the child moved no focus.
    session.tap(100, 120);
    session.key(VK_LEFT);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(count(main, WM_KEYDOWN), 1);
}

TEST_F(WindowTest, FocusReturnsToTheParentWhenTheFocusedChildHidesOrDies) {
    HWND main = makeTopLevel();
    HWND first = makeChild(main, RECT{0, 0, 10, 10});
    HWND second = makeChild(main, RECT{20, 0, 30, 10});
    // SetFocus returns the window that had the focus before, here main.
    EXPECT_EQ(SetFocus(first), main);
    EXPECT_EQ(GetFocus(), first);
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(GetFocus(), main);
    SetFocus(second);
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), main);
    // Main gets the focus at creation, loses it to first, gets it back when first hides, loses it
    // to second, and gets it back when second is destroyed.
    EXPECT_EQ(received(main, {WM_SETFOCUS, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS}));
}

TEST_F(WindowTest, ClosingADialogGivesTheActivationAndFocusBackToItsOwner) {
    HWND main = makeTopLevel();
    // Passing main as the last argument makes it the dialog's owner, which is where activation
    // goes back once the dialog is destroyed.
    HWND dialog = makeTopLevel(u"Options", WS_VISIBLE | WS_CAPTION, RECT{20, 60, 220, 260}, main);
    HWND entry = makeChild(dialog, RECT{5, 5, 100, 25});
    SetFocus(entry);
    // Disabling the owner while the dialog is up keeps the dialog in the foreground and sends keys
    // to the focused entry inside it.
    EnableWindow(main, FALSE);
    EXPECT_EQ(GetForegroundWindow(), dialog) << "an open dialog is the foreground window";
    session.key(VK_RIGHT);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(entry, WM_KEYDOWN), 1);
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(WindowTest, HostLosingFocusLeavesNoForegroundWindowUntilItComesBack) {
    HWND main = makeTopLevel();
    session.loseFocus();
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    // The active window is kept while the host is away, so gaining focus back brings main back to
    // the foreground.
    EXPECT_EQ(GetActiveWindow(), main);
    session.gainFocus();
    EXPECT_EQ(GetForegroundWindow(), main);
}

TEST_F(WindowTest, ShowingWithoutActivationLeavesTheActiveWindowAlone) {
    HWND main = makeTopLevel();
    HWND bar = makeTopLevel(u"Bar", 0, RECT{0, 0, 240, 26});
    // SW_SHOWNA makes the bar visible without taking the activation from main.
    ShowWindow(bar, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(WindowTest, StylusGoesToTheWindowUnderItInClientCoordinatesAndStaysThereUntilLifted) {
    HWND main = makeTopLevel();
    HWND button = makeChild(main, RECT{30, 105, 210, 135});
    session.stylusDown(40, 110);
    session.stylusMove(300, 300);
    session.stylusUp(300, 300);
    ASSERT_TRUE(session.runUntilIdle());
    std::vector<RecordedMessage> stylus;
    // The range from WM_MOUSEMOVE to WM_LBUTTONUP holds the move, press and release messages. All
    // three must reach the button, though the move and release fall well outside it.
    for (const RecordedMessage& m : log())
        if (m.message >= WM_MOUSEMOVE && m.message <= WM_LBUTTONUP)
            stylus.push_back(m);
    ASSERT_EQ(stylus.size(), 3u);
    for (const RecordedMessage& m : stylus)
        EXPECT_EQ(m.hwnd, button);
    EXPECT_EQ(LOWORD(stylus[0].lParam), 10);
    // The button's left and top are 30 and 105, so a press at (40, 110) reaches it as client point
    // (10, 5).
    EXPECT_EQ(HIWORD(stylus[0].lParam), 5);
    EXPECT_EQ(stylus[2].message, static_cast<UINT>(WM_LBUTTONUP));
}

TEST_F(WindowTest, DisabledAndHiddenWindowsIgnoreTheStylus) {
    HWND main = makeTopLevel();
    HWND disabled = makeChild(main, RECT{0, 100, 50, 150});
    HWND hidden = makeChild(main, RECT{100, 100, 150, 150});
    EnableWindow(disabled, FALSE);
    ShowWindow(hidden, SW_HIDE);
    session.tap(10, 110);
    session.tap(110, 110);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(disabled, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(count(hidden, WM_LBUTTONDOWN), 0);
    // A hidden child does not cover the point, so the tap goes to the parent; a disabled one still
    // covers it but takes nothing.
    EXPECT_EQ(count(main, WM_LBUTTONDOWN), 1) << "the hidden child uncovers its parent";
}

TEST_F(WindowTest, HelpKeyAsksTheActiveWindowForHelp) {
    HWND main = makeTopLevel();
    session.key(VK_F1);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(main, WM_HELP), 1);
    // F1 turns into WM_HELP for the active window in place of a key message.
    EXPECT_EQ(count(main, WM_KEYDOWN), 0);
}

TEST_F(WindowTest, HostCloseRequestClosesTheMainWindowThroughItsOwnHandler) {
    HWND main = makeTopLevel();
    bool confirmed = false;
    // The handler only notes WM_CLOSE and posts quit on WM_DESTROY. By returning nullopt it leaves
    // both messages to the default handling, which is what destroys the window here.
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE)
            confirmed = true;
        if (m == WM_DESTROY)
            PostQuitMessage(0);
        (void)h;
        return std::nullopt;
    };
    session.requestClose();
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(session.quitReceived());
}

TEST_F(WindowTest, WaitCursorIsShownAndTheNullCursorAccepted) {
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), wait);
    HCURSOR previous = SetCursor(wait);
    EXPECT_EQ(SetCursor(previous), wait);
    // Setting the wait cursor and then the previous one shows up at the driver as busy turned on
    // and then off.
    EXPECT_EQ(session.driver().busyCursorCalls(), (std::vector<bool>{true, false}));
}

TEST(Rectangles, EdgesAndEmptiness) {
    RECT r;
    SetRect(&r, 10, 10, 20, 20);
    EXPECT_TRUE(PtInRect(&r, POINT{10, 10}));
    // Right and bottom edges lie outside the rectangle; left and top lie inside.
    EXPECT_FALSE(PtInRect(&r, POINT{20, 15}));
    EXPECT_FALSE(PtInRect(&r, POINT{15, 20}));
    RECT inverted{0, 50, 30, 14}, out;
    EXPECT_TRUE(IsRectEmpty(&inverted));
    // An empty rectangle adds nothing to a union, so the result equals r.
    EXPECT_TRUE(UnionRect(&out, &r, &inverted));
    EXPECT_TRUE(EqualRect(&out, &r));
    RECT other{15, 15, 30, 30};
    EXPECT_TRUE(IntersectRect(&out, &r, &other));
    EXPECT_EQ(out.left, 15);
    // {10,10,20,20} meets {15,15,30,30} in {15,15,20,20}.
    EXPECT_EQ(out.right, 20);
    RECT apart{40, 40, 50, 50};
    EXPECT_FALSE(IntersectRect(&out, &r, &apart));
    // Rectangles that do not meet give false and an empty result.
    EXPECT_TRUE(IsRectEmpty(&out));
    OffsetRect(&r, 5, -5);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 5);
}

} // namespace
