// The push button a dialog draws as its default, which is the one Enter presses: the focused one once
// a key has been used, else the dialog's own (DM_GETDEFID, DM_SETDEFID); a dialog used only by tapping
// keeps its own default drawn.

#include "DialogTestSupport.h"
#include "support/DefaultLook.h"
#include "support/TestOutput.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::framedAsDefault;
using testsupport::styledAsDefault;

constexpr int kOk = IDOK, kCancel = IDCANCEL, kApply = 30, kBox = 13, kEdit = 11;
const std::vector<int> kPushButtons = {kOk, kCancel, kApply};
constexpr UINT kShiftTab = 0x10000 | VK_TAB; // a made-up code for the tables

// Classes derived from BUTTON as a program makes them: their own procedure in front, the rest passed
// on to the base. Made by an earlier test already when registering fails.
WNDPROC baseButtonProc = nullptr;
bool registerDerivedButton(const char16_t* name, WNDPROC proc) {
    WNDCLASSW derived{};
    if (!GetClassInfoW(nullptr, u"BUTTON", &derived))
        return false;
    baseButtonProc = derived.lpfnWndProc;
    derived.lpfnWndProc = proc;
    derived.lpszClassName = name;
    RegisterClassW(&derived);
    return true;
}

// A derived button that notes each BM_SETSTYLE it gets: the button's id and the type it is given.
std::vector<std::pair<int, UINT>> restyles;
LRESULT CALLBACK notingButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BM_SETSTYLE)
        restyles.emplace_back(GetWindowLongW(hwnd, GWL_ID), static_cast<UINT>(wParam) & BS_TYPEMASK);
    return CallWindowProcW(baseButtonProc, hwnd, message, wParam, lParam);
}
constexpr const char16_t* kNotingButton = u"NotingButton";

// A push button of a program's own, a derived button that draws itself (BS_OWNERDRAW) and tells
// the dialog it is a push button: the default one while BM_SETSTYLE last made it so.
bool ownIsDefault = false;
LRESULT CALLBACK ownPushButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (ownIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: // its type stays owner-drawn
        ownIsDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return CallWindowProcW(baseButtonProc, hwnd, message, wParam, lParam);
    }
}
constexpr const char16_t* kOwnPushButton = u"OwnPushButton";

// OK (the template's default), Cancel and Apply, which leaves the dialog open; a box and an edit. In
// tab order: OK, Cancel, Apply, the box, the edit.
class DialogDefaultButtonTest : public DialogTest {
protected:
    DialogDefaultButtonTest() { addControls(form, u"BUTTON"); }

    static void addControls(TemplateWriter& writer, const char16_t* pushButtonClass) {
        writer.control(pushButtonClass, kOk, BS_DEFPUSHBUTTON | WS_TABSTOP, RECT{5, 40, 45, 54}, u"OK")
            .control(pushButtonClass, kCancel, BS_PUSHBUTTON | WS_TABSTOP, RECT{50, 40, 90, 54}, u"Cancel")
            .control(pushButtonClass, kApply, BS_PUSHBUTTON | WS_TABSTOP, RECT{95, 40, 135, 54}, u"Apply")
            .control(u"BUTTON", kBox, BS_AUTOCHECKBOX | WS_TABSTOP, RECT{5, 24, 90, 34}, u"Sound")
            .control(u"EDIT", kEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{5, 4, 90, 18}, u"");
    }

    // The procedure: the focus at first on `start`; every command noted, OK and Cancel end the dialog.
    void startOn(int start) {
        commands.clear();
        dialogHandler() = [this, start](HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                SetFocus(GetDlgItem(hwnd, start));
                return FALSE;
            }
            if (message != WM_COMMAND)
                return std::nullopt;
            commands.push_back(static_cast<int>(wParam));
            if (wParam == kOk || wParam == kCancel)
                EndDialog(hwnd, static_cast<INT_PTR>(wParam));
            return TRUE;
        };
    }

    void press(UINT key) {
        if (key == kShiftTab) {
            session.keyDown(VK_SHIFT);
            session.key(VK_TAB, u'\t');
            session.keyUp(VK_SHIFT);
            return;
        }
        session.key(key, key == VK_TAB ? u'\t' : key == VK_SPACE ? u' ' : 0);
    }

    // What the push buttons look like now: those styled as the default, then those framed so.
    void noteLook() {
        styled.push_back(styledAsDefault(session, kPushButtons));
        framed.push_back(framedAsDefault(session, kPushButtons));
    }

    TemplateWriter form{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Default", 140, 60};
    std::vector<int> commands;
    std::vector<std::vector<int>> styled, framed;
};

TEST_F(DialogDefaultButtonTest, TheKeysMoveTheDefaultLookToTheFocusedPushButtonAndEnterPressesIt) {
    struct Case {
        const char* name;
        std::vector<UINT> keys; // from the edit
        int drawn;              // the one push button drawn as the default after them
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"before any key, the dialog's own", {}, kOk, {kOk}},
        {"Tab round to OK", {VK_TAB}, kOk, {kOk}},
        {"Tab on to Cancel", {VK_TAB, VK_TAB}, kCancel, {kCancel}},
        {"and to Apply", {VK_TAB, VK_TAB, VK_TAB}, kApply, {kApply, kCancel}},
        {"on to the box: OK again", {VK_TAB, VK_TAB, VK_TAB, VK_TAB}, kOk, {kOk}},
        {"Shift+Tab back to Apply", {kShiftTab, kShiftTab}, kApply, {kApply, kCancel}},
        {"an arrow from Cancel to Apply", {VK_TAB, VK_TAB, VK_RIGHT}, kApply, {kApply, kCancel}},
        {"an arrow on from Apply to the box", {VK_TAB, VK_TAB, VK_TAB, VK_RIGHT}, kOk, {kOk}},
        {"Space presses Apply, which stays drawn",
         {VK_TAB, VK_TAB, VK_TAB, VK_SPACE},
         kApply,
         {kApply, kApply, kCancel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(kEdit);
        styled.clear();
        framed.clear();
        for (UINT key : c.keys)
            session.whenWaiting([this, key] { press(key); });
        session.whenWaiting([this] {
            noteLook();
            session.key(VK_RETURN, u'\r');
        });
        // Apply leaves the dialog open.
        if (c.drawn == kApply)
            session.whenWaiting([this] { session.key(VK_ESCAPE); });
        run(form.get());
        EXPECT_EQ(styled, std::vector<std::vector<int>>{{c.drawn}});
        EXPECT_EQ(framed, styled) << "the screen shows the style";
        EXPECT_EQ(commands, c.commands) << "Enter presses the one drawn";
    }
}

// A tap gives a push button the focus, but before any key the dialog looks as it always did.
TEST_F(DialogDefaultButtonTest, TapsAloneKeepTheDialogsOwnDefaultDrawnAndEnterPressesItTheFirstKeyMovesIt) {
    startOn(kEdit);
    int focusAfterTap = 0;
    session.whenWaiting([&] { EXPECT_TRUE(session.click(kApply)); });
    session.whenWaiting([&] {
        focusAfterTap = GetWindowLongW(GetFocus(), GWL_ID);
        noteLook();
        EXPECT_TRUE(session.click(kBox));
    });
    session.whenWaiting([&] {
        noteLook();
        EXPECT_TRUE(session.click(kApply));
    });
    session.whenWaiting([&] {
        noteLook();
        EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath("dialog-default-after-taps.png")));
        session.key(VK_RETURN, u'\r');
    });
    EXPECT_EQ(run(form.get()), IDOK);
    EXPECT_EQ(focusAfterTap, kApply);
    EXPECT_EQ(styled, (std::vector<std::vector<int>>{{kOk}, {kOk}, {kOk}}));
    EXPECT_EQ(framed, styled);
    EXPECT_EQ(commands, (std::vector<int>{kApply, kBox, kApply, kOk}))
        << "Enter presses OK, drawn, not Apply";

    // Space is the first key: it presses the tapped Apply, which from then on is drawn as the default.
    startOn(kEdit);
    styled.clear();
    framed.clear();
    session.whenWaiting([&] { EXPECT_TRUE(session.click(kApply)); });
    session.whenWaiting([&] { session.key(VK_SPACE, u' '); });
    session.whenWaiting([&] {
        noteLook();
        session.key(VK_RETURN, u'\r');
    });
    session.whenWaiting([&] { session.key(VK_ESCAPE); });
    EXPECT_EQ(run(form.get()), IDCANCEL);
    EXPECT_EQ(styled, (std::vector<std::vector<int>>{{kApply}}));
    EXPECT_EQ(framed, styled);
    EXPECT_EQ(commands, (std::vector<int>{kApply, kApply, kApply, kCancel}));
}

TEST_F(DialogDefaultButtonTest, SetDefIdChangesTheDialogsOwnDefaultWhichGetDefIdAnswers) {
    startOn(kEdit);
    LRESULT atStart = 0, set = 0, afterSet = 0, afterNone = 0;
    std::vector<int> styledWithNone;
    session.whenWaiting([&] {
        HWND dialog = session.topDialog();
        atStart = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        set = SendMessageW(dialog, DM_SETDEFID, kApply, 0);
        afterSet = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        noteLook(); // the style at once; the screen still as it was
        session.key(VK_RETURN, u'\r');
    });
    session.whenWaiting([&] {
        noteLook();
        session.key(VK_TAB, u'\t');
    });
    session.whenWaiting([&] {
        // While a key has put the focus on OK, OK stays drawn; the new default shows once the focus
        // moves off the push buttons.
        SendMessageW(session.topDialog(), DM_SETDEFID, kCancel, 0);
        noteLook();
        session.key(VK_TAB, u'\t');
        session.key(VK_TAB, u'\t');
        session.key(VK_TAB, u'\t');
    });
    session.whenWaiting([&] {
        noteLook();
        SendMessageW(session.topDialog(), DM_SETDEFID, 0, 0);
        afterNone = SendMessageW(session.topDialog(), DM_GETDEFID, 0, 0);
        styledWithNone = styledAsDefault(session, kPushButtons);
        session.key(VK_RETURN, u'\r'); // no default: Enter sends IDOK
    });
    EXPECT_EQ(run(form.get()), IDOK);
    EXPECT_EQ(atStart, MAKELONG(kOk, DC_HASDEFID)) << "the template's default";
    EXPECT_EQ(set, TRUE);
    EXPECT_EQ(afterSet, MAKELONG(kApply, DC_HASDEFID));
    EXPECT_EQ(styled, (std::vector<std::vector<int>>{{kApply}, {kApply}, {kOk}, {kCancel}}));
    EXPECT_EQ(framed, (std::vector<std::vector<int>>{{kOk}, {kApply}, {kOk}, {kCancel}}));
    EXPECT_EQ(afterNone, 0);
    EXPECT_TRUE(styledWithNone.empty());
    EXPECT_EQ(commands, (std::vector<int>{kApply, kOk})) << "the box had the focus at the last Enter";
}

// A key settles the look once, after the focus it moves: a push button it passes over on the way is
// never restyled, and one whose look it leaves as it was is not restyled at all.
TEST_F(DialogDefaultButtonTest, AKeyRestylesOnlyThePushButtonsWhoseLookItChanges) {
    ASSERT_TRUE(registerDerivedButton(kNotingButton, notingButtonProc));
    TemplateWriter noting{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Default", 140, 60};
    addControls(noting, kNotingButton);

    using Restyles = std::vector<std::pair<int, UINT>>;
    struct Case {
        const char* name;
        UINT key; // after a tap on Apply: the focus on Apply, the frame on OK
        Restyles restyled;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"Tab on to the box: OK kept", VK_TAB, {}, {kOk}},
        {"an arrow on to the box: OK kept", VK_RIGHT, {}, {kOk}},
        {"Shift+Tab back to Cancel",
         kShiftTab,
         {{kOk, BS_PUSHBUTTON}, {kCancel, BS_DEFPUSHBUTTON}},
         {kCancel}},
        {"an arrow back to Cancel", VK_LEFT, {{kOk, BS_PUSHBUTTON}, {kCancel, BS_DEFPUSHBUTTON}}, {kCancel}},
        {"Space on Apply", VK_SPACE, {{kOk, BS_PUSHBUTTON}, {kApply, BS_DEFPUSHBUTTON}}, {kApply}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(kEdit);
        styled.clear();
        Restyles restyled;
        session.whenWaiting([&] { EXPECT_TRUE(session.click(kApply)); });
        session.whenWaiting([&] {
            restyles.clear();
            press(c.key);
        });
        session.whenWaiting([&] {
            restyled = restyles;
            styled.push_back(styledAsDefault(session, kPushButtons));
            session.key(VK_ESCAPE);
        });
        EXPECT_EQ(run(noting.get()), IDCANCEL);
        EXPECT_EQ(restyled, c.restyled);
        EXPECT_EQ(styled, std::vector<std::vector<int>>{c.drawn});
    }
}

// A tap moves the focus with no key to settle the look afterwards: the button's own focus change does,
// going by what the button answers to the dialog, not by its style.
TEST_F(DialogDefaultButtonTest, APushButtonThatDrawsItselfTakesTheDefaultLookAsATapGivesItTheFocus) {
    constexpr int kOwn = 40;
    ASSERT_TRUE(registerDerivedButton(kOwnPushButton, ownPushButtonProc));
    TemplateWriter own{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Own", 140, 60};
    own.control(u"BUTTON", kOk, BS_DEFPUSHBUTTON | WS_TABSTOP, RECT{5, 40, 45, 54}, u"OK")
        .control(u"BUTTON", kBox, BS_AUTOCHECKBOX | WS_TABSTOP, RECT{5, 24, 90, 34}, u"Sound")
        .control(kOwnPushButton, kOwn, BS_OWNERDRAW | WS_TABSTOP, RECT{50, 40, 90, 54}, u"");
    ownIsDefault = false;
    startOn(kBox);
    std::vector<std::pair<std::vector<int>, bool>> looks; // OK styled as the default; the own one so
    auto noteLooks = [&] { looks.emplace_back(styledAsDefault(session, {kOk}), ownIsDefault); };
    session.whenWaiting([&] { session.key(VK_SPACE, u' '); }); // the keys are used: the focus mark shows
    session.whenWaiting([&] { EXPECT_TRUE(session.click(kOwn)); });
    session.whenWaiting([&] {
        noteLooks();
        session.key(VK_RETURN, u'\r');
    });
    session.whenWaiting([&] { EXPECT_TRUE(session.click(kBox)); });
    session.whenWaiting([&] {
        noteLooks();
        session.key(VK_RETURN, u'\r');
    });
    EXPECT_EQ(run(own.get()), IDOK);
    EXPECT_EQ(looks, (std::vector<std::pair<std::vector<int>, bool>>{{{}, true}, {{kOk}, false}}));
    EXPECT_EQ(commands, (std::vector<int>{kBox, kOwn, kOwn, kBox, kOk})) << "Enter presses the one drawn";
}

// The dialog's own default is the first push button its template makes one; the look of any other is
// put right as the dialog opens.
TEST_F(DialogDefaultButtonTest, TheTemplatesFirstDefaultPushButtonIsTheDialogsOwnAndAnyOtherIsDrawnPlain) {
    struct Case {
        const char* name;
        DWORD closeType, nextType;
        LRESULT defaultId;
        std::vector<int> drawnAtStart;
    };
    const Case cases[] = {
        {"none", BS_PUSHBUTTON, BS_PUSHBUTTON, 0, {}},
        {"two", BS_DEFPUSHBUTTON, BS_DEFPUSHBUTTON, MAKELONG(kCancel, DC_HASDEFID), {kCancel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateWriter pages(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Pages", 140, 40);
        pages.control(u"BUTTON", kBox, BS_AUTOCHECKBOX | WS_TABSTOP, RECT{5, 4, 90, 14}, u"Sound")
            .control(u"BUTTON", kCancel, c.closeType | WS_TABSTOP, RECT{5, 20, 45, 34}, u"Close")
            .control(u"BUTTON", kApply, c.nextType | WS_TABSTOP, RECT{50, 20, 90, 34}, u"Next");
        startOn(kBox);
        styled.clear();
        framed.clear();
        LRESULT atStart = -1;
        session.whenWaiting([&] {
            atStart = SendMessageW(session.topDialog(), DM_GETDEFID, 0, 0);
            noteLook();
            session.key(VK_TAB, u'\t');
            session.key(VK_TAB, u'\t');
        });
        session.whenWaiting([&] {
            noteLook();
            session.key(VK_RETURN, u'\r');
        });
        session.whenWaiting([&] { session.key(VK_ESCAPE); });
        EXPECT_EQ(run(pages.get()), IDCANCEL);
        EXPECT_EQ(atStart, c.defaultId);
        EXPECT_EQ(styled, (std::vector<std::vector<int>>{c.drawnAtStart, {kApply}}))
            << "Tab on to Next draws it";
        EXPECT_EQ(framed, styled);
        EXPECT_EQ(commands, (std::vector<int>{kApply, kCancel}));
    }
}

} // namespace
