// The name prompt: the length limit, the keys the entry keeps, a held Backspace, the selected initial
// text, Cancel, and its two layouts.

#include "GameDialogTest.h"

#include "dialogs/NameDialog.h"

#include <array>
#include <string>

namespace {

// Marker for units askText never wrote; the 16-unit buffer is larger than the size 10 passed, so a
// write past the size shows as a lost marker.
constexpr WCHAR kUntouched = u'#';
constexpr int kBufferUnits = 16;
using Buffer = std::array<WCHAR, kBufferUnits>;

// Every unit starts as the marker, so the test can see which units were written.
Buffer untouchedBuffer() {
    Buffer buffer;
    buffer.fill(kUntouched);
    return buffer;
}

class NameDialogTest : public GameDialogTest {
protected:
    // askText gets the buffer's data and a size that may be smaller than the buffer, under the
    // caption "Name".
    int ask(Buffer& buffer, int size, LPCWSTR message = nullptr, LPCWSTR initialText = nullptr) {
        return askText(GetModuleHandleW(nullptr), main, buffer.data(), size, u"Name", message, initialText);
    }
};

TEST_F(NameDialogTest, SizeTenTakesNineCharactersAndTheTerminator) {
    Buffer buffer = untouchedBuffer();
    std::u16string shown;
    // Twelve characters typed into an entry limited by size 10.
    session.whenWaiting([&] { session.type(u"ABCDEFGHIJKL"); });
    session.whenWaiting([&] {
        shown = session.controlText(NameDialog::kEntryId);
        session.key(VK_RETURN);
    });
    EXPECT_EQ(ask(buffer, 10), IDOK);
    EXPECT_EQ(shown, u"ABCDEFGHI") << "the entry takes no tenth character";
    // Nine characters and a terminator fill exactly the ten units given.
    EXPECT_EQ(std::u16string(buffer.data()), u"ABCDEFGHI");
    EXPECT_EQ(buffer[10], kUntouched) << "nothing beyond the given size is written";
}

TEST_F(NameDialogTest, TheEntryKeepsSpaceAndTheArrowsAndTabComesBackToItWithTheNameSelected) {
    Buffer buffer = untouchedBuffer();
    std::u16string shown;
    session.whenWaiting([&] {
        // "AnnL" typed, Left puts the caret before L, a space goes in ("Ann L"), Right moves past
        // L, and "ee" gives "Ann Lee".
        session.type(u"AnnL");
        session.key(VK_LEFT);
        session.key(VK_SPACE, u' ');
        session.key(VK_RIGHT);
        session.type(u"ee");
    });
    session.whenWaiting([&] {
        shown = session.controlText(NameDialog::kEntryId);
        // Round to OK and back: the whole name is selected again, so typing replaces it.
        session.key(VK_TAB, u'\t');
        // The second Tab brings the focus back to the entry with the whole name selected, so "Bo
        // b" replaces it, space included.
        session.key(VK_TAB, u'\t');
        session.type(u"Bo b");
        session.key(VK_RETURN, u'\r');
    });
    EXPECT_EQ(ask(buffer, 10), IDOK);
    EXPECT_EQ(shown, u"Ann Lee");
    EXPECT_EQ(std::u16string(buffer.data()), u"Bo b");
}

TEST_F(NameDialogTest, AHeldBackspaceDeletesAgainAndAgainUntilTheEntryIsEmpty) {
    struct Case {
        uint32_t holdMs;
        std::u16string left;
    };
    // The press and two repeats; then long enough for everything.
    for (const Case& c : {Case{540, u"Nom"}, Case{2000, u""}}) {
        Buffer buffer = untouchedBuffer();
        session.whenWaiting([&] {
            session.type(u"Nomlet");
            session.keyDown(VK_BACK, u'\b');
        });
        // Keeps Backspace held for the given time before the next step releases it.
        session.thenWait(c.holdMs);
        session.whenWaiting([&] {
            session.keyUp(VK_BACK);
            session.key(VK_RETURN, u'\r');
        });
        EXPECT_EQ(ask(buffer, 10), IDOK);
        EXPECT_EQ(std::u16string(buffer.data()), c.left) << "held for " << c.holdMs << " ms";
    }
}

TEST_F(NameDialogTest, InitialTextStartsSelectedSoTypingReplacesIt) {
    struct Case {
        std::u16string typed;
        std::u16string stored;
    };
    for (const Case& c : {Case{u"", u"Ann"}, Case{u"Bo", u"Bo"}}) {
        Buffer buffer = untouchedBuffer();
        // answerNext answers the next dialog with OK after typing the text; typing nothing keeps
        // the selected "Ann", while "Bo" replaces it.
        session.answerNext(IDOK, c.typed);
        EXPECT_EQ(ask(buffer, 10, nullptr, u"Ann"), IDOK);
        EXPECT_EQ(std::u16string(buffer.data()), c.stored) << "typed " << c.typed.size() << " characters";
    }
}

TEST_F(NameDialogTest, CancelLeavesTheBufferExactlyAsItWas) {
    Buffer buffer = untouchedBuffer();
    // Text typed before Escape must not reach the buffer.
    session.whenWaiting([&] { session.type(u"Zed"); });
    session.whenWaiting([&] { session.key(VK_ESCAPE); });
    EXPECT_EQ(ask(buffer, 10, u"Who?", u"Ann"), IDCANCEL);
    // All 16 units still hold the marker: Cancel writes not even a terminator.
    EXPECT_EQ(buffer, untouchedBuffer());
}

TEST_F(NameDialogTest, CaptionIsSetAndTheEntryHasTheFocus) {
    Buffer buffer = untouchedBuffer();
    WCHAR caption[32] = {};
    bool entryFocused = false;
    session.whenWaiting([&] {
        GetWindowTextW(session.topDialog(), caption, 32);
        // The entry must hold the focus at the first wait, before any key.
        entryFocused = GetFocus() == session.dialogControl(NameDialog::kEntryId);
        session.key(VK_RETURN);
    });
    // The caption argument becomes the dialog's window text.
    askText(GetModuleHandleW(nullptr), main, buffer.data(), 10, u"Enter your name", nullptr, nullptr);
    EXPECT_EQ(std::u16string(caption), u"Enter your name");
    EXPECT_TRUE(entryFocused);
}

// Without a message the dialog keeps its template size, so it must be neither the 168 wide nor the
// 120 high of the layout with a message.
TEST_F(NameDialogTest, WithoutAMessageTheTemplateLayoutStaysAndTheMessageIsHidden) {
    Buffer buffer = untouchedBuffer();
    RECT frame{};
    bool messageVisible = true;
    session.whenWaiting([&] {
        GetWindowRect(session.topDialog(), &frame);
        messageVisible = IsWindowVisible(session.dialogControl(NameDialog::kMessageId));
        session.key(VK_RETURN);
    });
    ask(buffer, 10);
    EXPECT_FALSE(messageVisible);
    EXPECT_NE(frame.right - frame.left, 168);
    EXPECT_NE(frame.bottom - frame.top, 120);
}

TEST_F(NameDialogTest, WithAMessageTheDialogGrowsAndShowsItAboveTheEntryWithOkWhole) {
    Buffer buffer = untouchedBuffer();
    RECT frame{};
    RECT message{};
    RECT entry{};
    RECT ok{};
    RECT client{};
    std::u16string messageText;
    session.whenWaiting([&] {
        GetWindowRect(session.topDialog(), &frame);
        GetClientRect(session.topDialog(), &client);
        message = controlBox(NameDialog::kMessageId);
        entry = controlBox(NameDialog::kEntryId);
        ok = controlBox(IDOK);
        messageText = session.controlText(NameDialog::kMessageId);
        session.key(VK_RETURN);
    });
    ask(buffer, 10, u"You did well");
    // With a message the dialog is exactly 168 wide.
    EXPECT_EQ(frame.right - frame.left, 168);
    // 120 high as on the device, or taller where our caption leaves OK short of room.
    EXPECT_GE(frame.bottom - frame.top, 120);
    // When the frame is 120 high or less this compares client.bottom with itself, so only a grown
    // dialog is held to exactly 97: OK's bottom of 92 plus the 5 margin.
    EXPECT_EQ(client.bottom, frame.bottom - frame.top <= 120 ? client.bottom : 92 + 5)
        << "grown exactly to fit OK with its margin";
    EXPECT_LE(92 + 5, client.bottom) << "OK stands whole inside the dialog";
    EXPECT_EQ(messageText, u"You did well");
    auto same = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The message fills 5,5 to 160,47; the entry starts at 47, right under it, and OK takes 72 to
    // 92.
    EXPECT_TRUE(same(message, RECT{5, 5, 160, 47}));
    EXPECT_TRUE(same(entry, RECT{23, 47, 138, 67}));
    EXPECT_TRUE(same(ok, RECT{42, 72, 121, 92}));
}

} // namespace
