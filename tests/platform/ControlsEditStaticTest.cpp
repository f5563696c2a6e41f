// The "EDIT" and "STATIC" classes: typing with a limit and a selection, pictures, and taps that go
// through a static to the dialog.

#include "DialogTestSupport.h"

namespace {

// The edit in the name dialog that each edit test types into.
constexpr int kNameEdit = 62121;
constexpr int kCherryX = 14, kCherryY = 27; // the middle of the Options dialog's cherry picture

TEST_F(DialogTest, TheEntryFieldTypesWithinItsLimitAndReplacesItsSelection) {
    struct Key {
        UINT vk;
        char16_t ch;
    };
    struct Case {
        const char* name;
        std::u16string initial;
        bool selectAll;
        std::u16string typed;
        std::vector<Key> keys; // after the typing
        std::u16string expected;
    };
    // Sent as a key with its character, so the edit sees a WM_KEYDOWN and its '\b' as a typed
    // backspace.
    const Key backspace{VK_BACK, u'\b'};
    const Case cases[] = {
        {"the limit stops the typing", u"", false, u"Abcdefghijkl", {}, u"Abcdefghi"},
        {"typing replaces the selection", u"Player", true, u"Zo", {}, u"Zo"},
        {"backspace takes the selection", u"Player", true, u"", {backspace}, u""},
        {"backspace takes one character", u"", false, u"Nom", {backspace}, u"No"},
        {"home and delete", u"", false, u"Nom", {{VK_HOME, 0}, {VK_DELETE, 0}}, u"om"},
        {"left then typing inserts", u"", false, u"Nm", {{VK_LEFT, 0}, {'O', u'o'}}, u"Nom"},
        {"end after home appends", u"", false, u"No", {{VK_HOME, 0}, {VK_END, 0}, {'M', u'm'}}, u"Nom"},
        {"enter is no text", u"", false, u"Ab", {{VK_RETURN, u'\r'}}, u"Ab"},
    };
    // Each case runs the whole dialog again, so the limit, the text and the selection are set up
    // anew in WM_INITDIALOG.
    for (const Case& c : cases) {
        dialogHandler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message != WM_INITDIALOG)
                return std::nullopt;
            HWND edit = GetDlgItem(hwnd, kNameEdit);
            // A limit of 9 characters: the 12 typed in the first case keep only the first 9,
            // "Abcdefghi".
            SendMessageW(edit, EM_LIMITTEXT, 9, 0);
            SetWindowTextW(edit, c.initial.c_str());
            // Selecting 0..size covers the whole starting text, so the first typed character
            // replaces it, as "Zo" replaces "Player".
            if (c.selectAll)
                SendMessageW(edit, EM_SETSEL, 0, static_cast<LPARAM>(c.initial.size()));
            SetFocus(edit);
            // Returning FALSE keeps the dialog from moving the focus off the edit that SetFocus
            // just chose.
            return FALSE;
        };
        // Room for 16 characters with the terminator, more than the limit of 9 lets the edit hold.
        WCHAR text[16] = {};
        session.whenWaiting([&] {
            session.type(c.typed);
            // An Enter from the table is not pressed here, because it would end the dialog before
            // the text is read; the Enter in the next step stands for it, so "enter is no text"
            // checks that the text is unchanged when the dialog ends.
            for (const Key& k : c.keys)
                if (k.vk != VK_RETURN)
                    session.key(k.vk, k.ch);
        });
        session.whenWaiting([&] {
            // The text is read in a step of its own, after every key of the first step has been
            // handled, and before Enter closes the dialog.
            GetDlgItemTextW(session.topDialog(), kNameEdit, text, 16);
            session.key(VK_RETURN);
        });
        EXPECT_EQ(run(gameTemplate(kNameDialog)), IDOK) << c.name;
        EXPECT_EQ(std::u16string(text), c.expected) << c.name;
    }
}

TEST_F(DialogTest, SelectionsAreClampedAndReadBack) {
    struct Case {
        WPARAM from;
        LPARAM to;
        DWORD start, end;
    };
    const Case cases[] = {{0, -1, 0, 6}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 99, 3, 6}, {WPARAM(-1), 0, 6, 6}};
    HWND edit = CreateWindowExW(0, u"EDIT", u"Player", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20,
                                main, nullptr, nullptr, nullptr);
    for (const Case& c : cases) {
        // The caret is put back at the end of "Player" before each case, so a start of -1, which
        // takes the selection away, leaves it at 6..6.
        SendMessageW(edit, EM_SETSEL, 6, 6);
        // For example, 4..2 is read back as 2..4, and an end of 99 or -1 stops at the text's
        // length of 6.
        SendMessageW(edit, EM_SETSEL, c.from, c.to);
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.start) << c.from << ".." << c.to;
        EXPECT_EQ(end, c.end) << c.from << ".." << c.to;
    }
}

TEST_F(DialogTest, AnswerTextIsTypedIntoTheFocusedFieldBeforeTheButton) {
    std::u16string typed;
    dialogHandler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // No return here: WM_INITDIALOG also falls through to std::nullopt, so the dialog keeps
        // its own handling of it.
        if (message == WM_INITDIALOG)
            SetFocus(GetDlgItem(hwnd, kNameEdit));
        // The text is read as OK's command arrives, so it shows what was typed before the button
        // was pressed.
        if (message == WM_COMMAND && wParam == IDOK)
            typed = session.controlText(kNameEdit);
        return std::nullopt;
    };
    session.answerNext(IDOK, u"Ada");
    EXPECT_EQ(run(gameTemplate(kNameDialog)), IDOK);
    EXPECT_EQ(typed, u"Ada");
}

TEST_F(DialogTest, ATapOnTheCherryPictureReachesTheDialogInItsClientCoordinates) {
    std::vector<POINT> taps;
    dialogHandler() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_LBUTTONDOWN)
            taps.push_back(POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
        return std::nullopt;
    };
    HWND picture = nullptr;
    session.whenWaiting([&] {
        // The picture is looked up inside the step, while the dialog is open, and checked after
        // the dialog has ended.
        picture = session.dialogControl(0xFFFF);
        tapClient(kCherryX, kCherryY);
    });
    session.whenWaiting([&] { session.key(VK_ESCAPE); });
    run(gameTemplate(kOptionsDialog));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].x, kCherryX);
    EXPECT_EQ(taps[0].y, kCherryY);
    // Ties the tap point to the area that the expectation's message names, so a change to the
    // constants cannot move the tap outside it.
    EXPECT_TRUE(taps[0].x >= 7 && taps[0].x <= 23 && taps[0].y >= 16 && taps[0].y <= 32)
        << "the place the options dialog looks for the cherry";
    EXPECT_NE(picture, nullptr);
}

class StaticTest : public WindowTest {
protected:
    StaticTest() {
        main = makeTopLevel();
        // The main window's background is painted solid blue, so the static's white face and its
        // dark text both differ from what lies around them.
        handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (hwnd != main || message != WM_ERASEBKGND)
                return std::nullopt;
            RECT r{0, 0, 240, 295};
            HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            DeleteObject(brush);
            return 1;
        };
    }

    HWND makeStatic(DWORD style, const char16_t* text, RECT r) {
        return CreateWindowExW(0, u"STATIC", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, main, nullptr, nullptr, nullptr);
    }

    // The tops of the runs of rows that hold dark text: one per line of text.
    std::vector<int> lineTops(RECT r) {
        // A pixel counts as ink only when the top bit of each colour byte is clear: the white face
        // (0xFFFFFF) and the blue background (0x0000FF) both keep a bit set, and black text keeps
        // none.
        constexpr uint32_t kLightBits = 0x808080;
        std::vector<int> tops;
        bool inLine = false;
        for (int y = r.top; y < r.bottom; ++y) {
            bool inked = false;
            // A row stops being scanned at its first inked pixel.
            for (int x = r.left; x < r.right && !inked; ++x)
                inked = (session.pixel(x, y) & kLightBits) == 0;
            // A top is noted only where an inked row follows a blank one, so each run of text rows
            // gives one entry, however tall the run.
            if (inked && !inLine)
                tops.push_back(y);
            inLine = inked;
        }
        return tops;
    }

    HWND main = nullptr;
};

TEST_F(StaticTest, TextWrapsAtTheWidthAndBreaksAtNewLines) {
    constexpr int kLineHeight = 13;
    const RECT area{10, 10, 110, 110};
    HWND label = makeStatic(SS_LEFT, u"Short", area);
    ASSERT_TRUE(session.frames(1));
    EXPECT_EQ(lineTops(area).size(), 1u);
    SetWindowTextW(label, u"One two three four five six seven eight");
    ASSERT_TRUE(session.frames(1));
    EXPECT_GE(lineTops(area).size(), 2u) << "a long text wraps";
    SetWindowTextW(label, u"A\n\nB");
    ASSERT_TRUE(session.frames(1));
    std::vector<int> tops = lineTops(area);
    ASSERT_EQ(tops.size(), 2u);
    // With "A\n\nB" the empty middle line leaves a blank band, so the B run starts two line
    // heights (2 × 13 = 26 rows) below the A run.
    EXPECT_EQ(tops[1] - tops[0], 2 * kLineHeight) << "an empty line between";
    // The point (105,105) lies inside the static's area but below its text.
    EXPECT_EQ(session.pixel(105, 105), 0xFFFFFFu) << "a static has a white face";
}

TEST_F(StaticTest, APictureTakesItsBitmapsSizeAndOutlivesADeletedBitmap) {
    // "#450" names bitmap resource 450. The window comes out at the bitmap's size and not at the
    // 50×50 asked for.
    HWND picture = makeStatic(SS_BITMAP, u"#450", RECT{10, 10, 60, 60});
    RECT r;
    GetWindowRect(picture, &r);
    EXPECT_EQ(r.right - r.left, 16) << "the size of bitmap 450";
    HBITMAP own = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_NE(own, nullptr);

    HBITMAP given = CreateBitmap(30, 20, 1, 32, nullptr);
    // STM_SETIMAGE answers with the image it replaces, which here is the static's own bitmap.
    EXPECT_EQ(reinterpret_cast<HBITMAP>(
                  SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(given))),
              own);
    GetWindowRect(picture, &r);
    // The window is resized to the given 30×20 bitmap.
    EXPECT_EQ(r.bottom - r.top, 20);
    ASSERT_TRUE(session.frames(1));
    // DeleteObject fails on a bitmap that is still selected into a device context, so a TRUE shows
    // that painting let the bitmap go.
    EXPECT_TRUE(DeleteObject(given)) << "the static does not keep the bitmap selected";
    // Painting once more after the bitmap is gone shows that the static still paints.
    InvalidateRect(picture, nullptr, TRUE);
    ASSERT_TRUE(session.frames(1));
    DestroyWindow(picture);
    BITMAP info;
    // GetObjectW returns 0 once the handle no longer names a GDI object.
    EXPECT_EQ(GetObjectW(own, sizeof info, &info), 0) << "the static's own bitmap went with it";
}

} // namespace
