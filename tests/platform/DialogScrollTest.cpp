// A dialog taller than the work area of a low screen stands over the whole of it and scrolls, by its
// scroll bar's thumb and track and by the wheel, so every control can be brought into view and tapped.
// A dialog that fits stands where it always did.

#include "DialogTestSupport.h"

#include "DeviceProfile.h"
#include "automation/HeadlessScript.h"
#include "dialogs/DialogScroll.h"
#include "process/BuiltinModules.h"
#include "support/TestOutput.h"
#include "window/WindowManager.h"

namespace {

// The menu-bar shell's module; every fixture here marks it absent before starting the shell and
// present again when it ends.
constexpr char16_t kShellModule[] = u"aygshell.dll";
// Ids of the tall template's bottom button and of the one a test moves while scrolled.
constexpr int kBottomButtonId = 300;
constexpr int kMovedId = 301;

// The window's rectangle in screen coordinates, for comparing controls, bars and client areas in
// one space.
RECT screenRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// The client area on the screen.
RECT clientOnScreen(HWND dialog) {
    // A scrolled dialog's client rectangle starts at the scroll position, not at 0, so the size is
    // taken as bottom minus top. Scrolled by 200 with 190 rows showing, the client rectangle is
    // rows 200 to 390, and the result is the 190 screen rows where that part shows.
    RECT client{};
    GetClientRect(dialog, &client);
    POINT topLeft{client.left, client.top};
    ClientToScreen(dialog, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + client.right - client.left,
                topLeft.y + client.bottom - client.top};
}

// Edges may touch: a rectangle equal to the outer one counts as inside.
bool whollyInside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The dialog's child window with the text (a group box, say).
HWND childTitled(HWND dialog, const std::u16string& text) {
    // The first child of the dialog whose text matches exactly, out of every window listed;
    // nullptr when there is none.
    for (const platform::WindowInfo& info : platform::listWindows())
        if (info.child && GetParent(info.hwnd) == dialog && info.text == text)
            return info.hwnd;
    return nullptr;
}

// The landscape screen without the menu-bar shell: the taskbar at the bottom, 214 rows above it.
class DialogScroll : public DialogTest {
protected:
    DialogScroll() {
        platform::DeviceProfile profile;
        EXPECT_TRUE(platform::deviceProfileByName("landscape", &profile));
        platform::setDeviceProfile(profile);
        platform::setBuiltinModuleAbsent(kShellModule, true);
        taskBar = session.startShell();
        // The taskbar's rectangle is kept because its top row is the bottom of the work area that
        // the expectations use.
        GetWindowRect(taskBar, &bar);
    }
    ~DialogScroll() override {
        platform::setBuiltinModuleAbsent(kShellModule, false);
        platform::setDeviceProfile(platform::DeviceProfile{});
    }

    // 100 by 400 dialog units (150 by 650 pixels) with OK at the top and a button at the very bottom.
    LPCDLGTEMPLATEW tallTemplate() {
        tall.control(u"BUTTON", IDOK, BS_PUSHBUTTON, RECT{10, 4, 60, 18}, u"OK");
        tall.control(u"BUTTON", kMovedId, BS_PUSHBUTTON, RECT{10, 100, 60, 114}, u"Moved");
        tall.control(u"BUTTON", kBottomButtonId, BS_PUSHBUTTON, RECT{10, 380, 60, 394}, u"Bottom");
        return tall.get();
    }

    // A dialog's scroll bar is recognised by its class name; a dialog that fits has none, and
    // nullptr comes back.
    static HWND scrollBarOf(HWND dialog) {
        for (const platform::WindowInfo& info : platform::listWindows())
            if (info.child && GetParent(info.hwnd) == dialog && info.className == u"#DialogScrollBar")
                return info.hwnd;
        return nullptr;
    }

    // A wheel event of the given notches at the window's centre; a negative count scrolls down,
    // towards the end of the contents. Running until idle lets the dialog handle it before the
    // position is read.
    void wheel(HWND over, int notches) {
        const POINT at = platform::rectCentre(screenRectOf(over));
        session.push(platform::InputEvent{platform::InputEvent::Kind::Wheel, 0, 0, static_cast<int>(at.x),
                                          static_cast<int>(at.y), notches});
        session.runUntilIdle();
    }

    HWND taskBar = nullptr;
    RECT bar{};
    // 100 by 400 dialog units with caption, system menu and modal frame; tallTemplate adds its
    // controls.
    TemplateWriter tall{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Tall", 100, 400};
};

// The game's name dialog and a 140 by 100 one are both expected to fit this screen.
TEST_F(DialogScroll, ADialogThatFitsStandsCentredAsBeforeWithNoScrollBar) {
    TemplateWriter small(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Small", 140, 100);
    small.control(u"BUTTON", IDOK, BS_PUSHBUTTON, RECT{10, 80, 60, 94}, u"OK");
    for (LPCDLGTEMPLATEW fitting : {gameTemplate(kNameDialog), small.get()}) {
        RECT place{}, client{};
        HWND scrollBar = nullptr;
        session.whenWaiting([&] {
            HWND dialog = session.topDialog();
            GetWindowRect(dialog, &place);
            GetClientRect(dialog, &client);
            scrollBar = scrollBarOf(dialog);
            session.key(VK_ESCAPE);
        });
        run(fitting);
        const int width = place.right - place.left, height = place.bottom - place.top;
        // Centred across the 480 columns: a 210-column dialog starts at column 135.
        EXPECT_EQ(place.left, (480 - width) / 2);
        // Centred in the 240 rows but lifted to end at the taskbar, and never above row 0. With
        // the bar at row 214, a 100-row dialog gets min(70, 114) = 70, and a 200-row one gets
        // min(20, 14) = 14.
        EXPECT_EQ(place.top, std::max<LONG>(0, std::min<LONG>((240 - height) / 2, bar.top - height)));
        // The window is the client area plus the two side frames, with no column left over for a
        // bar.
        EXPECT_EQ(width, client.right + 2 * platform::kDialogFrameWidth) << "no column for a scroll bar";
        EXPECT_EQ(scrollBar, nullptr);
    }
}

TEST_F(DialogScroll, ATallDialogFillsTheWorkAreaWithAScrollBarBesideItsFullWidthContents) {
    // The colour expected on the frame under the controls, read as the screen's pixel reports it.
    constexpr uint32_t kFrameColour = 0xC0C0C0;
    RECT place{}, client{}, scrollBarPlace{}, bottom{};
    uint32_t frameUnderControls = 0;
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        GetWindowRect(dialog, &place);
        client = clientOnScreen(dialog);
        scrollBarPlace = screenRectOf(scrollBarOf(dialog));
        // The frame's last row, place.bottom - 1, is sampled in OK's column below: controls
        // scrolled out of view that drew there would show their colour instead.
        bottom = screenRectOf(session.dialogControl(kBottomButtonId));
        frameUnderControls = session.pixel(platform::rectCentre(screenRectOf(session.dialogControl(IDOK))).x,
                                           place.bottom - 1);
        session.key(VK_ESCAPE);
    });
    run(tallTemplate());
    EXPECT_EQ(frameUnderControls, kFrameColour) << "the controls out of view never show over the frame";
    // From row 0 to the taskbar's top: the whole work area.
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.bottom, bar.top) << "down to the taskbar and no further";
    // The template's 100 units are 150 pixels; the client area is that plus the bar's own width,
    // so the bar never narrows the controls.
    EXPECT_EQ(client.right - client.left, 150 + platform::kDialogScrollBarWidth)
        << "the controls keep the template's width and the bar has a column of its own";
    // The bar fills the client area's rightmost column from top to bottom.
    EXPECT_EQ(scrollBarPlace.right, client.right);
    EXPECT_EQ(scrollBarPlace.left, client.right - platform::kDialogScrollBarWidth);
    EXPECT_EQ(scrollBarPlace.top, client.top);
    EXPECT_EQ(scrollBarPlace.bottom, client.bottom);
    // Below the taskbar's top, so out of view until scrolled.
    EXPECT_GT(bottom.top, bar.top) << "the bottom button starts out of view";
}

TEST_F(DialogScroll, TheWheelScrollsANotchAtATimeAndStopsAtEitherEnd) {
    int afterOne = -1, afterMany = -1, afterBack = -1, visible = 0;
    RECT okBefore{}, okAfter{};
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        RECT client{};
        GetClientRect(dialog, &client);
        // Read before any scrolling, while the client area's top is 0, so client.bottom is the
        // number of rows that show.
        visible = client.bottom;
        okBefore = screenRectOf(session.dialogControl(IDOK));
        // The wheel is aimed over OK here, over the dialog next and over the bar last, so each
        // target is seen to scroll the dialog.
        wheel(session.dialogControl(IDOK), -1); // over a control: the dialog scrolls all the same
        afterOne = platform::scrollPosition(dialog);
        okAfter = screenRectOf(session.dialogControl(IDOK));
        // A hundred notches are far more than the contents hold; the position is expected to stop
        // at the end.
        wheel(dialog, -100);
        afterMany = platform::scrollPosition(dialog);
        // A hundred notches back stop at 0 the same way.
        wheel(scrollBarOf(dialog), 100);
        afterBack = platform::scrollPosition(dialog);
        session.key(VK_ESCAPE);
    });
    run(tallTemplate());
    EXPECT_GT(afterOne, 0);
    EXPECT_EQ(okAfter.top, okBefore.top - afterOne) << "the controls move up by what was scrolled";
    // The end is the 650 pixel rows of contents less what shows: with 190 rows showing, say, 460.
    EXPECT_EQ(afterMany, 650 - visible) << "the end of the contents meets the bottom of the client area";
    EXPECT_EQ(afterBack, 0);
}

TEST_F(DialogScroll, DraggingTheThumbScrollsAndATapOnTheTrackPages) {
    int afterDrag = -1, afterPageUp = -1, afterPageDown = -1, end = 0;
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        RECT client{};
        GetClientRect(dialog, &client);
        // The same end as in the wheel test, read while the position is still 0.
        end = 650 - client.bottom;
        const RECT track = screenRectOf(scrollBarOf(dialog));
        const int x = (track.left + track.right) / 2;
        // The thumb starts at the top of the track: dragged to the bottom it shows the end.
        session.stylusDown(x, track.top + 3);
        // The stylus leaves the track 40 rows below its bottom; the thumb is expected to stop at
        // the end, not beyond it.
        session.stylusMove(x, track.top + 60);
        session.stylusMove(x, track.bottom + 40);
        session.stylusUp(x, track.bottom + 40);
        session.runUntilIdle();
        afterDrag = platform::scrollPosition(dialog);
        // After the drag the thumb is at the bottom, so a tap 2 rows into the track lands above it
        // and pages up; the result lies strictly between 0 and the end.
        session.tap(x, track.top + 2);
        session.runUntilIdle();
        afterPageUp = platform::scrollPosition(dialog);
        // Back to the top, so the tap near the track's bottom lands below the thumb and pages
        // down.
        platform::scrollTo(dialog, 0);
        session.tap(x, track.bottom - 2);
        session.runUntilIdle();
        afterPageDown = platform::scrollPosition(dialog);
        session.key(VK_ESCAPE);
    });
    run(tallTemplate());
    EXPECT_EQ(afterDrag, end);
    EXPECT_GT(afterPageUp, 0);
    EXPECT_LT(afterPageUp, end);
    EXPECT_GT(afterPageDown, 0);
    EXPECT_LT(afterPageDown, end);
}

TEST_F(DialogScroll, ScrollIntoViewBringsTheBottomControlWhollyIntoViewAndATapThenPressesIt) {
    // The bottom button ends the dialog with its own id, so run returning that id proves the tap
    // reached it.
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_COMMAND && LOWORD(wParam) == kBottomButtonId) {
            EndDialog(hwnd, kBottomButtonId);
            return TRUE;
        }
        return std::nullopt;
    };
    bool inView = false, okInView = false;
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        HWND bottom = session.dialogControl(kBottomButtonId);
        // Brought into view first, then checked to lie wholly inside the shown client area before
        // it is tapped.
        platform::scrollIntoView(dialog, bottom);
        inView = whollyInside(screenRectOf(bottom), clientOnScreen(dialog));
        session.tapWindow(bottom);
    });
    EXPECT_EQ(run(tallTemplate()), kBottomButtonId);
    EXPECT_TRUE(inView);

    // And back up again for a control above the view.
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        // Scrolled well past OK, so the control must be brought back up.
        platform::scrollTo(dialog, 400);
        platform::scrollIntoView(dialog, session.dialogControl(IDOK));
        okInView = whollyInside(screenRectOf(session.dialogControl(IDOK)), clientOnScreen(dialog));
        session.tapWindow(session.dialogControl(IDOK));
    });
    EXPECT_EQ(run(tallTemplate()), IDOK);
    EXPECT_TRUE(okInView);
}

TEST_F(DialogScroll, AControlTheProgramMovesWhileScrolledTakesItsPlaceAmongTheScrolledOnes) {
    RECT ok{}, moved{};
    POINT tapSeen{-1, -1};
    // The coordinates are read as signed shorts, so a point left of or above the client area would
    // stay negative.
    dialogHandler() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_LBUTTONDOWN)
            tapSeen = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return std::nullopt;
    };
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        // While scrolled by 100, MoveWindow's 15, 36 are taken in the unscrolled contents: OK's
        // top is row 6, and the moved button must land 30 rows below it on the screen. The tap at
        // client row 105 is 5 rows into what shows, since the client area then starts at 100.
        platform::scrollTo(dialog, 100);
        // In the unscrolled contents: OK's left, 30 rows below its top.
        MoveWindow(session.dialogControl(kMovedId), 15, 36, 75, 21, TRUE);
        ok = screenRectOf(session.dialogControl(IDOK));
        moved = screenRectOf(session.dialogControl(kMovedId));
        // The dialog's own taps come in the same coordinates as its controls' places: 5 rows into
        // what shows.
        tapClient(5, 105);
        session.key(VK_ESCAPE);
    });
    run(tallTemplate());
    EXPECT_EQ(moved.top - ok.top, 30);
    EXPECT_EQ(moved.left, ok.left);
    EXPECT_EQ(tapSeen.x, 5);
    EXPECT_EQ(tapSeen.y, 105);
}

TEST_F(DialogScroll, TheDialogsOwnPaintingItsInputAndItsCoordinatesAgreeWhenScrolled) {
    // Client rows 300 to 304, below what shows at position 0.
    constexpr RECT kMark{20, 300, 24, 304}; // client coordinates, out of view until scrolled
    constexpr COLORREF kMarkColour = RGB(0xD0, 0x20, 0x20);
    POINT tapSeen{-1, -1};
    // Returning TRUE from WM_PAINT marks the painting as done by the dialog itself.
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_LBUTTONDOWN)
            tapSeen = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        HBRUSH brush = CreateSolidBrush(kMarkColour);
        FillRect(dc, &kMark, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return TRUE;
    };
    // A point one in from the mark's corner, in client coordinates, mapped to the screen once
    // scrolled.
    POINT onScreen{kMark.left + 1, kMark.top + 1}, backInClient{};
    uint32_t seen = 0;
    LONG clientTop = 0;
    RECT client{};
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        // After scrolling by 200, the mark's client row 301 shows 101 rows below the client area's
        // top.
        platform::scrollTo(dialog, 200);
        GetClientRect(dialog, &client);
        clientTop = clientOnScreen(dialog).top;
        ClientToScreen(dialog, &onScreen);
        backInClient = onScreen;
        ScreenToClient(dialog, &backInClient);
    });
    // A later waiting step than the scroll, so the painting the scroll causes comes before the
    // pixel is read.
    session.whenWaiting([&] {
        seen = session.pixel(onScreen.x, onScreen.y);
        session.tap(onScreen.x, onScreen.y);
    });
    // A third step closes the dialog only after the tap.
    session.whenWaiting([&] { session.key(VK_ESCAPE); });
    run(tallTemplate());
    // The client rectangle's top equals the scroll position.
    EXPECT_EQ(client.top, 200) << "the client rectangle is the part of the contents that shows";
    // Row 301 of the contents, less the 200 scrolled, is 101 rows below the top of what shows.
    EXPECT_EQ(onScreen.y, clientTop + kMark.top + 1 - 200) << "the mark lies 200 rows higher";
    // The pixel reads red first, 0xD02020, while RGB packs the same colour as 0x2020D0.
    EXPECT_EQ(seen, 0xD02020u) << "the dialog's painting is scrolled as its controls are";
    // Screen to client reverses the mapping exactly, scroll offset included.
    EXPECT_EQ(backInClient.x, kMark.left + 1);
    EXPECT_EQ(backInClient.y, kMark.top + 1);
    // The tap comes in the client coordinates the mark was painted at, not in rows of what shows.
    EXPECT_EQ(tapSeen.x, kMark.left + 1) << "a tap on the mark reaches the dialog where it painted it";
    EXPECT_EQ(tapSeen.y, kMark.top + 1);
}

TEST_F(DialogScroll, ADialogThatFillsItsClientRectangleLeavesNoRowUnpaintedWhenScrolled) {
    // A column expected to show only the dialog's own fill.
    constexpr int kFreeColumn = 120; // client x right of every control, left of the scroll bar
    // The fill used before the scroll and the one used after it.
    constexpr COLORREF kBefore = RGB(0x30, 0x60, 0xA0), kAfter = RGB(0xA0, 0x60, 0x30);
    // The same check once with the background erased in WM_ERASEBKGND and once with it painted in
    // WM_PAINT.
    for (UINT painter : {UINT{WM_ERASEBKGND}, UINT{WM_PAINT}}) {
        COLORREF fill = kBefore;
        // The whole client rectangle, which starts at the scroll position when scrolled, is filled
        // in the colour that fill holds when the message arrives.
        dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
            if (message != painter)
                return std::nullopt;
            RECT client{};
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(fill);
            if (message == WM_ERASEBKGND) {
                FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            } else {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(hwnd, &paint);
                FillRect(dc, &client, brush);
                EndPaint(hwnd, &paint);
            }
            DeleteObject(brush);
            return TRUE;
        };
        int rows = 0, unpainted = -1;
        session.whenWaiting([&] {
            // Any row repainted after the scroll shows kAfter; a row left as it was shows kBefore
            // and is counted.
            fill = kAfter; // so rows left as they were before the scrolling show
            platform::scrollTo(session.topDialog(), 200);
        });
        session.whenWaiting([&] {
            const RECT shown = clientOnScreen(session.topDialog());
            rows = shown.bottom - shown.top;
            unpainted = 0;
            // Each shown row is read in the free column and compared with 0xA06030, the red-first
            // form of kAfter.
            for (LONG y = shown.top; y < shown.bottom; ++y)
                if (session.pixel(shown.left + kFreeColumn, y) != 0xA06030u)
                    ++unpainted;
            session.key(VK_ESCAPE);
        });
        run(tallTemplate());
        // More than 100 rows ensures a count of 0 means something.
        EXPECT_GT(rows, 100);
        EXPECT_EQ(unpainted, 0) << "painted in " << (painter == WM_PAINT ? "WM_PAINT" : "WM_ERASEBKGND");
    }
}

TEST_F(DialogScroll, AControlThatATapDisablesHandsTheFocusOnWithoutScrolling) {
    // kTop is the first tab stop, at the form's top; kFar is the next one, at its very bottom, out
    // of view.
    constexpr int kTop = 310, kFar = 311;
    TemplateWriter form(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Far", 100, 400);
    form.control(u"BUTTON", kTop, BS_PUSHBUTTON | WS_TABSTOP, RECT{10, 4, 60, 18}, u"Once")
        .control(u"BUTTON", kFar, BS_PUSHBUTTON | WS_TABSTOP, RECT{10, 380, 60, 394}, u"Far");
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // The button disables itself when tapped, so the focus it held must move on.
        if (message == WM_COMMAND && wParam == kTop)
            EnableWindow(GetDlgItem(hwnd, kTop), FALSE);
        return std::nullopt;
    };
    HWND focus = nullptr, far = nullptr;
    int position = -1;
    // The tap in one waiting step, the readings in the next.
    session.whenWaiting([&] { session.tapWindow(session.dialogControl(kTop)); });
    session.whenWaiting([&] {
        focus = GetFocus();
        far = session.dialogControl(kFar);
        position = platform::scrollPosition(session.topDialog());
        session.key(VK_ESCAPE);
    });
    run(form.get());
    // The focus moves to kFar, the next tab stop, although it lies out of view.
    EXPECT_EQ(focus, far) << "the focus moves on";
    EXPECT_EQ(position, 0) << "and the dialog stays where the stylus is";
}

// The game's Engineering Menu on a screen where it fits and on the two low ones, where it scrolls.
class DialogOnEachScreen : public DialogTest, public testing::WithParamInterface<const char*> {
protected:
    // The last control before OK in the menu's tab order.
    static constexpr int kCacheButtons = 1113;

    DialogOnEachScreen() {
        platform::DeviceProfile profile;
        EXPECT_TRUE(platform::deviceProfileByName(GetParam(), &profile));
        platform::setDeviceProfile(profile);
        platform::setBuiltinModuleAbsent(kShellModule, true);
        // Set before startShell, so the shell starts on the profile under test.
        session.startShell();
    }
    ~DialogOnEachScreen() override {
        platform::setBuiltinModuleAbsent(kShellModule, false);
        platform::setDeviceProfile(platform::DeviceProfile{});
    }

    // Only portrait is expected to fit the menu without scrolling.
    bool scrolls() const { return std::string(GetParam()) != "portrait"; }

    // Runs the menu with the focus on `start`, pressing the keys a step each; answers the focused
    // control's id before the first key and after each (0 for a window that is no control of the
    // dialog: the scroll bar, say).
    std::vector<int> walk(int start, const std::vector<UINT>& keys) {
        // Setting the focus and returning FALSE from WM_INITDIALOG keeps the dialog from giving
        // the focus to its first control instead.
        dialogHandler() = [start](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message != WM_INITDIALOG)
                return std::nullopt;
            SetFocus(GetDlgItem(hwnd, start));
            return FALSE;
        };
        std::vector<int> focus;
        // Records the focused control's id, or 0 for the scroll bar or any window not a direct
        // child of the dialog.
        auto note = [&] {
            HWND dialog = session.topDialog();
            HWND now = GetFocus();
            const bool control = now && GetParent(now) == dialog && now != platform::scrollBarOf(dialog);
            focus.push_back(control ? GetWindowLongW(now, GWL_ID) : 0);
        };
        // One waiting step per key, each noting the focus before pressing; the final step notes
        // once more, so 9 keys give 10 ids.
        for (UINT key : keys)
            session.whenWaiting([&, key] {
                note();
                // Tab goes with its character, as a real keypress would; other keys go without
                // one.
                session.key(key, key == VK_TAB ? u'\t' : 0);
            });
        session.whenWaiting([&] {
            note();
            // Checked while the dialog runs, so each screen is known to scroll or fit as expected.
            EXPECT_EQ(platform::isScrolling(session.topDialog()), scrolls()) << GetParam();
            session.key(VK_ESCAPE);
        });
        run(gameTemplate(kEngineeringDialog));
        return focus;
    }
};

TEST_P(DialogOnEachScreen, TabAndTheArrowsWalkTheSameControlsAndNeverTheScrollBar) {
    // Nine Tabs from OK visit every tab stop and come back to OK.
    const std::vector<int> tabOrder{IDOK, IDCANCEL, 1123, 62123, 1120, 1119, 1117, 1121, kCacheButtons, IDOK};
    EXPECT_EQ(walk(IDOK, std::vector<UINT>(9, VK_TAB)), tabOrder) << GetParam();
    // Down walks the same order as Tab; Up walks it backwards.
    EXPECT_EQ(walk(IDOK, std::vector<UINT>(9, VK_DOWN)), tabOrder) << GetParam() << ": the menu is one group";
    EXPECT_EQ(walk(IDOK, std::vector<UINT>(9, VK_UP)), std::vector<int>(tabOrder.rbegin(), tabOrder.rend()))
        << GetParam();
}

TEST_P(DialogOnEachScreen, NoIdFindsTheScrollBarAndClickZeroFails) {
    // Starts non-null, so the check fails if the waiting step never ran.
    HWND byZero = reinterpret_cast<HWND>(1);
    bool clicked = true;
    session.whenWaiting([&] {
        byZero = GetDlgItem(session.topDialog(), 0);
        clicked = session.click(0);
        session.key(VK_ESCAPE);
    });
    run(gameTemplate(kEngineeringDialog));
    EXPECT_EQ(byZero, nullptr) << GetParam();
    EXPECT_FALSE(clicked) << GetParam();
}

TEST_P(DialogOnEachScreen, OkReachedByTabKeepsTheTemplatesMarginBelowIt) {
    int gap = -1, margin = 0, position = -1, end = 0;
    // The focus starts on the last control before OK, so a single Tab wraps round to OK.
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        SetFocus(GetDlgItem(hwnd, kCacheButtons));
        return FALSE;
    };
    session.whenWaiting([&] { session.key(VK_TAB, u'\t'); });
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        const platform::Window* window = platform::windowManager().get(dialog);
        RECT ok{}, client{};
        GetWindowRect(session.dialogControl(IDOK), &ok);
        GetClientRect(dialog, &client);
        // The template's margin: from OK's bottom to the end of the contents, in client coordinates.
        POINT okBottom{0, ok.bottom};
        ScreenToClient(dialog, &okBottom);
        // A dialog that fits has no scroll data, and its client height is the whole of its
        // contents.
        const int contentHeight = window->scroll ? window->scroll->contentHeight : client.bottom;
        // Contents of 650 rows with OK ending at row 620, say, leave a margin of 30.
        margin = contentHeight - okBottom.y;
        // What shows of it on the screen, between OK and the bottom of the client area.
        POINT shownBottom{0, client.bottom};
        ClientToScreen(dialog, &shownBottom);
        // Screen rows between OK's bottom and the bottom of what shows; equal to the margin means
        // the view shows right to the contents' end.
        gap = shownBottom.y - ok.bottom;
        position = window->scrollPosition();
        // The furthest scroll position: the contents less the rows that show.
        end = contentHeight - (client.bottom - client.top);
        // Saved for inspection; the run goes on whether or not the file is written.
        EXPECT_TRUE(session.saveScreenshot(
            testsupport::outputPath(std::string("dialog-ok-margin-") + GetParam() + ".png")));
        session.key(VK_ESCAPE);
    });
    run(gameTemplate(kEngineeringDialog));
    EXPECT_GT(margin, 0) << GetParam();
    EXPECT_EQ(gap, margin) << GetParam();
    if (scrolls()) {
        // Only scrolling screens have an end to reach; on portrait the position is not checked.
        EXPECT_EQ(position, end) << GetParam() << ": the last row brings the end of the contents along";
    }
}

TEST_P(DialogOnEachScreen, ATappedControlTakesTheFocusSoTabGoesOnFromIt) {
    platform::HeadlessScript script;
    std::string error;
    // Four Tabs are expected to reach 62123; after a tap on that control Tab goes on to 1120, the
    // next in order, and after a tap on 1117, to 1121, the one after 1117.
    ASSERT_TRUE(script.parse("key tab\nkey tab\nkey tab\nkey tab\n"
                             "expect-focus 62123\n"
                             "click 62123\n" // the control that has the focus
                             "key tab\n"
                             "expect-focus 1120\n"
                             "click 1117\n" // another one
                             "key tab\n"
                             "expect-focus 1121\n"
                             "key escape\n",
                             &error))
        << error;
    session.follow(script);
    run(gameTemplate(kEngineeringDialog));
    EXPECT_EQ(script.failures(), 0) << GetParam();
}

TEST_P(DialogOnEachScreen, SpaceOnABoxTheWheelScrolledAwayBringsItBackBeforeItToggles) {
    // The third control in the tab order, focused at start.
    constexpr int kMouse = 1123;
    bool awayBefore = false, shownWhenToggled = false, checked = false;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SetFocus(GetDlgItem(hwnd, kMouse));
            return FALSE;
        }
        if (message == WM_COMMAND && wParam == kMouse)
            shownWhenToggled = whollyInside(screenRectOf(GetDlgItem(hwnd, kMouse)), clientOnScreen(hwnd));
        return std::nullopt;
    };
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        const POINT over = platform::rectCentre(screenRectOf(dialog));
        // A hundred notches down, to the end of the contents.
        session.push(platform::InputEvent{platform::InputEvent::Kind::Wheel, 0, 0, static_cast<int>(over.x),
                                          static_cast<int>(over.y), -100});
        session.runUntilIdle();
        // The box is expected to be out of view only on the screens that scroll.
        awayBefore = !whollyInside(screenRectOf(session.dialogControl(kMouse)), clientOnScreen(dialog));
        session.key(VK_SPACE, u' ');
    });
    session.whenWaiting([&] {
        checked = session.isChecked(kMouse);
        session.key(VK_ESCAPE);
    });
    run(gameTemplate(kEngineeringDialog));
    EXPECT_EQ(awayBefore, scrolls()) << GetParam();
    EXPECT_TRUE(shownWhenToggled) << GetParam();
    EXPECT_TRUE(checked) << GetParam();
}

// The Options: the speed's radio group in its group box, the sound boxes in theirs.
class OptionsOnEachScreen : public DialogOnEachScreen {};

TEST_P(OptionsOnEachScreen, TheFirstRadioButtonReachedByTabShowsItsGroupBoxCaptionWhole) {
    // Crawl is checked at start, and Tab from Help is expected to land on it.
    constexpr int kHelp = 9, kCrawl = 1114;
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_INITDIALOG)
            return std::nullopt;
        SendMessageW(GetDlgItem(hwnd, kCrawl), BM_SETCHECK, BST_CHECKED, 0);
        SetFocus(GetDlgItem(hwnd, kHelp));
        return FALSE;
    };
    POINT boxTop{};
    int position = -1;
    HWND focus = nullptr, crawl = nullptr;
    session.whenWaiting([&] {
        // A position past the end of the contents, which leaves the speed group above the view.
        platform::scrollTo(session.topDialog(), 1000); // the end, the speed above the view
        session.key(VK_TAB, u'\t');
    });
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        focus = GetFocus();
        crawl = session.dialogControl(kCrawl);
        // The group box is found by its caption, Speed.
        const RECT box = screenRectOf(childTitled(dialog, u"Speed"));
        boxTop = POINT{box.left, box.top};
        ScreenToClient(dialog, &boxTop);
        position = platform::scrollPosition(dialog);
        EXPECT_TRUE(session.saveScreenshot(
            testsupport::outputPath(std::string("dialog-speed-caption-") + GetParam() + ".png")));
        session.key(VK_ESCAPE);
    });
    run(gameTemplate(kOptionsDialog));
    EXPECT_EQ(focus, crawl) << GetParam();
    // The client area's top row is the scroll position, so a box top at or below it shows whole:
    // at position 120, a box top of 118 would cut off two rows of its caption.
    EXPECT_GE(boxTop.y, position) << GetParam() << ": the caption on the box's top edge shows whole";
}

TEST_P(OptionsOnEachScreen, ATapThatDisablesTheFocusedBoxLeavesTheDialogWhereItWas) {
    // Dot is enabled only while the effects box is checked.
    constexpr int kEffects = 1104, kDot = 1118;
    dialogHandler() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            SendMessageW(GetDlgItem(hwnd, kEffects), BM_SETCHECK, BST_CHECKED, 0);
            SetFocus(GetDlgItem(hwnd, kDot));
            return FALSE;
        }
        // EnableWindow takes the check state: unchecking effects disables Dot, the control holding
        // the focus.
        if (message == WM_COMMAND && wParam == kEffects)
            EnableWindow(GetDlgItem(hwnd, kDot), SendMessageW(GetDlgItem(hwnd, kEffects), BM_GETCHECK, 0, 0));
        return std::nullopt;
    };
    int before = -1, after = -1;
    HWND focus = nullptr, effects = nullptr;
    bool dotEnabled = true;
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        // Brought into view first, so the tap needs no scrolling and before is the position being
        // kept.
        platform::scrollIntoView(dialog, session.dialogControl(kEffects));
        before = platform::scrollPosition(dialog);
        // Effects is checked at start, so this tap unchecks it and disables the focused Dot.
        session.tapWindow(session.dialogControl(kEffects));
    });
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        after = platform::scrollPosition(dialog);
        focus = GetFocus();
        effects = session.dialogControl(kEffects);
        dotEnabled = IsWindowEnabled(session.dialogControl(kDot)) != FALSE;
        session.key(VK_ESCAPE);
    });
    run(gameTemplate(kOptionsDialog));
    EXPECT_FALSE(dotEnabled) << GetParam();
    EXPECT_EQ(focus, effects) << GetParam() << ": the tapped box has the focus";
    EXPECT_EQ(after, before) << GetParam();
}

// Both suites run on the same three screens; only portrait fits without scrolling.
INSTANTIATE_TEST_SUITE_P(Screens, OptionsOnEachScreen, testing::Values("portrait", "landscape", "320x240"));

INSTANTIATE_TEST_SUITE_P(Screens, DialogOnEachScreen, testing::Values("portrait", "landscape", "320x240"));

} // namespace
