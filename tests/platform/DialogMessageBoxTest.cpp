// Message boxes: their buttons, keys and scripted answers, and how they sit on the screen.

#include "DialogTestSupport.h"
#include "support/DefaultLook.h"
#include "support/TestOutput.h"

namespace {

constexpr const char16_t* kExitText = u"Do you want to exit now?";
constexpr const char16_t* kRestartText =
    u"The sound output was changed. You need to restart program in order to apply changes.";

TEST_F(DialogTest, AMessageBoxAnswersTheButtonPressed) {
    struct Case {
        UINT type;
        int pressed;
    };
    const Case cases[] = {{MB_OK | MB_ICONINFORMATION, IDOK},
                          {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
                          {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
                          {MB_YESNO | MB_ICONEXCLAMATION, IDYES},
                          {MB_YESNO, IDNO}};
    for (const Case& c : cases) {
        session.whenWaiting([&] { EXPECT_TRUE(session.click(c.pressed)); });
        EXPECT_EQ(MessageBoxW(main, kExitText, u"Note", c.type), c.pressed) << std::hex << c.type;
    }
}

TEST_F(DialogTest, EnterAndEscapeInAMessageBoxFollowItsButtons) {
    struct Case {
        UINT type;
        UINT key;
        int answer;
    };
    // Escape answers Cancel when the box has one, and OK when OK is the only button; Enter answers
    // the first button, which is the default before any key.
    const Case cases[] = {{MB_OK, VK_ESCAPE, IDOK},
                          {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
                          {MB_OKCANCEL, VK_RETURN, IDOK},
                          {MB_YESNO, VK_RETURN, IDYES},
                          {MB_OK, VK_RETURN, IDOK}};
    for (const Case& c : cases) {
        // The key is queued before MessageBoxW because that call blocks; the callback runs while
        // the box waits for input.
        session.whenWaiting([&] { session.key(c.key); });
        EXPECT_EQ(MessageBoxW(main, kExitText, u"Note", c.type), c.answer) << c.type << " key " << c.key;
    }
}

TEST_F(DialogTest, InAMessageBoxTheKeysMoveTheDefaultLookAndEnterPressesTheButtonDrawn) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<UINT> keys;
        int drawn; // and what Enter answers
        const char* picture;
    };
    // Tab moves forward and wraps, so two Tabs over OK and Cancel land back on OK; Left wraps
    // backwards, so two Lefts from Yes pass No and return to Yes.
    const Case cases[] = {
        {"the first button before any key", MB_OKCANCEL, {}, IDOK, "messagebox-default-at-first.png"},
        {"Tab to Cancel", MB_OKCANCEL, {VK_TAB}, IDCANCEL, "messagebox-default-on-cancel.png"},
        {"Tab round to OK", MB_OKCANCEL, {VK_TAB, VK_TAB}, IDOK, nullptr},
        {"Right to No", MB_YESNO | MB_ICONQUESTION, {VK_RIGHT}, IDNO, "messagebox-default-on-no.png"},
        {"Left round to No and back to Yes", MB_YESNO, {VK_LEFT, VK_LEFT}, IDYES, nullptr},
    };
    paintMainPlainly();
    // One frame is drawn first, so the screenshots show the plainly painted owner behind the box.
    ASSERT_TRUE(session.frames(1));
    // All four IDs are probed, so a button that is wrongly styled as default shows up as a second
    // entry in the result.
    const std::vector<int> buttons = {IDOK, IDCANCEL, IDYES, IDNO};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> styled, framed;
        for (UINT key : c.keys)
            session.whenWaiting([&, key] { session.key(key, key == VK_TAB ? u'\t' : 0); });
        // The look is read after the last key and before Enter, so it shows where the keys left
        // the default.
        session.whenWaiting([&] {
            styled = testsupport::styledAsDefault(session, buttons);
            framed = testsupport::framedAsDefault(session, buttons);
            if (c.picture) {
                EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath(c.picture)));
            }
            session.key(VK_RETURN, u'\r');
        });
        EXPECT_EQ(MessageBoxW(main, kExitText, u"Note", c.type), c.drawn);
        // Exactly one button may look default, and by both its style and its frame; it is the same
        // one that Enter answered.
        EXPECT_EQ(styled, std::vector<int>{c.drawn});
        EXPECT_EQ(framed, styled);
    }
}

TEST_F(DialogTest, AScriptedAnswerPressesTheNextBoxesButtons) {
    // Answers are used in the order they were queued, one per box, with no key or callback.
    session.answerNext(IDCANCEL);
    session.answerNext(IDNO);
    // No key is queued here, so the IDCANCEL can only come from the scripted answer.
    EXPECT_EQ(MessageBoxW(main, kExitText, u"Note", 0x21), IDCANCEL);
    EXPECT_EQ(MessageBoxW(main, kExitText, u"Note", MB_YESNO), IDNO);
}

TEST_F(DialogTest, AnOpenMessageBoxIsTheForegroundWindowOverItsDisabledOwner) {
    paintMainPlainly();
    HWND box = nullptr;
    bool ownerEnabled = true;
    RECT place{};
    // Everything is read while the box is open, because it is destroyed by the time MessageBoxW
    // returns.
    session.whenWaiting([&] {
        box = session.topDialog();
        ownerEnabled = IsWindowEnabled(main);
        GetWindowRect(box, &place);
        EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath("messagebox.png")));
        session.key(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxW(main, kRestartText, u"Note", MB_ICONINFORMATION), IDOK);
    ASSERT_NE(box, nullptr);
    // The owner is disabled only while the box is up, and it is enabled again afterwards.
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_FALSE(IsWindow(box));
    EXPECT_GE(place.left, 0);
    EXPECT_LE(place.right, 240) << "a long text wraps inside the screen";
    EXPECT_EQ(GetForegroundWindow(), main);
}

TEST_F(DialogTest, AMessageBoxTakesMissingTextsButNotAWrongOwnerOrType) {
    // Only the box with missing texts and the ownerless box get an Enter; the wrong owner and the
    // unknown type return 0 without opening a box to wait on.
    session.whenWaiting([&] { session.key(VK_RETURN); });
    EXPECT_EQ(MessageBoxW(main, nullptr, nullptr, MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x70000), u"x", u"y", MB_OK), 0);
    constexpr UINT kUnknownType = 0x5;
    EXPECT_EQ(MessageBoxW(main, u"x", u"y", kUnknownType), 0);
    session.whenWaiting([&] { session.key(VK_RETURN); });
    EXPECT_EQ(MessageBoxW(nullptr, u"No owner", u"Note", MB_OK), IDOK);
}

} // namespace
