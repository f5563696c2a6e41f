// A held key repeats as on a desktop: after half a second the last key pressed goes down again thirty
// times a second, each time with the previous-state bit, until it is let go or another key is pressed.
// Shift neither repeats nor stops the key that does; the help key opens help once per press.

#include "WindowTestSupport.h"
#include "platform/system.h"
#include "window/KeyRepeat.h"

#include <vector>

namespace {

using platform::KeyRepeat;

struct KeyDown {
    WPARAM key;
    uint32_t at;
    bool wasDown;
    int count;
};

class KeyRepeatTest : public WindowTest {
protected:
    KeyRepeatTest() {
        main = makeTopLevel();
        session.runUntilIdle();
        handler() = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_KEYDOWN) {
                const bool wasDown = (HIWORD(lParam) & KF_REPEAT) != 0;
                downs.push_back(KeyDown{wParam, session.now(), wasDown, static_cast<int>(LOWORD(lParam))});
                if (!wasDown)
                    Sleep(stallOnPressMs);
            }
            if (message == WM_CHAR)
                charsRepeated.push_back((HIWORD(lParam) & KF_REPEAT) != 0);
            return std::nullopt;
        };
    }

    // The key-downs of one key, in order.
    std::vector<KeyDown> downsOf(WPARAM key) const {
        std::vector<KeyDown> of;
        for (const KeyDown& down : downs)
            if (down.key == key)
                of.push_back(down);
        return of;
    }

    HWND main = nullptr;
    // How long the procedure takes over a press, on the virtual clock.
    uint32_t stallOnPressMs = 0;
    std::vector<KeyDown> downs;
    std::vector<bool> charsRepeated;
};

TEST_F(KeyRepeatTest, AHeldKeyRepeatsAfterTheDelayAtTheRateWithThePreviousStateBitUntilLetGo) {
    session.keyDown(VK_BACK, u'\b');
    ASSERT_TRUE(session.advance(2000));
    session.keyUp(VK_BACK);
    ASSERT_TRUE(session.advance(2000));

    const std::vector<KeyDown> held = downsOf(VK_BACK);
    // The press, then one repeat at 500 ms and every 1/30 s after it up to 2000 ms.
    constexpr size_t kRepeats = 1 + (2000 - KeyRepeat::kDelayMs) * KeyRepeat::kRepeatsPerSecond / 1000;
    ASSERT_EQ(held.size(), 1 + kRepeats);
    EXPECT_FALSE(held[0].wasDown) << "a press is fresh";
    EXPECT_EQ(held[0].at, 0u);
    EXPECT_EQ(held[1].at, KeyRepeat::kDelayMs);
    EXPECT_EQ(held[2].at, KeyRepeat::kDelayMs + 33);
    EXPECT_EQ(held[4].at, KeyRepeat::kDelayMs + 100) << "the rate does not drift with whole milliseconds";
    for (size_t i = 1; i < held.size(); ++i) {
        EXPECT_TRUE(held[i].wasDown) << "repeat " << i;
        EXPECT_EQ(held[i].count, 1) << "repeat " << i;
    }
    EXPECT_LE(held.back().at, 2000u) << "nothing after the release";
    ASSERT_EQ(charsRepeated.size(), held.size()) << "every Backspace types its character";
    EXPECT_FALSE(charsRepeated[0]);
    EXPECT_TRUE(charsRepeated[1]) << "the character of a repeat says so too";
}

// A loop that comes back late, past the delay and several repeats, gets one repeat for all it missed
// at once, then the rest on the rate's grid counted from the press: no burst to catch up, no drift.
TEST_F(KeyRepeatTest, ALoopThatStallsPastSeveralRepeatsGetsOneRepeatForThemThenKeepsTheRate) {
    stallOnPressMs = KeyRepeat::kDelayMs + 210; // six repeats and a bit
    session.keyDown(VK_BACK, u'\b');
    ASSERT_TRUE(session.runUntilIdle());
    ASSERT_TRUE(session.advance(100));
    session.keyUp(VK_BACK);
    ASSERT_TRUE(session.advance(1000));

    std::vector<uint32_t> times;
    for (const KeyDown& down : downsOf(VK_BACK))
        times.push_back(down.at);
    // The press, the one repeat for the stall, then the grid: 500 ms and every 1/30 s after it.
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 710, 733, 766, 800}));
}

TEST_F(KeyRepeatTest, OnlyTheLastKeyPressedRepeatsAndShiftNeitherRepeatsNorStopsIt) {
    session.keyDown(VK_TAB, u'\t');
    ASSERT_TRUE(session.advance(600));
    session.keyDown(VK_SHIFT);
    ASSERT_TRUE(session.advance(400));
    const size_t tabsBeforeRight = downsOf(VK_TAB).size();
    EXPECT_EQ(tabsBeforeRight, 1 + (1000 - KeyRepeat::kDelayMs) * KeyRepeat::kRepeatsPerSecond / 1000 + 1)
        << "Shift went down once and Tab went on repeating";
    EXPECT_EQ(downsOf(VK_SHIFT).size(), 1u);

    // Another key takes over, and letting it go stops all repeating though Tab is still down.
    session.keyDown(VK_RIGHT);
    ASSERT_TRUE(session.advance(499));
    EXPECT_EQ(downsOf(VK_RIGHT).size(), 1u);
    ASSERT_TRUE(session.advance(1));
    EXPECT_EQ(downsOf(VK_RIGHT).size(), 2u);
    session.keyUp(VK_RIGHT);
    ASSERT_TRUE(session.advance(2000));
    EXPECT_EQ(downsOf(VK_RIGHT).size(), 2u);
    EXPECT_EQ(downsOf(VK_TAB).size(), tabsBeforeRight);
    session.keyUp(VK_TAB);
    session.keyUp(VK_SHIFT);
}

TEST_F(KeyRepeatTest, AQuickBurstOfPressesArrivesAsFreshPressesAndNothingRepeatsWithoutAHeldKey) {
    for (int i = 0; i < 3; ++i)
        session.key(VK_LEFT);
    ASSERT_TRUE(session.advance(2000));
    const std::vector<KeyDown> burst = downsOf(VK_LEFT);
    ASSERT_EQ(burst.size(), 3u);
    for (const KeyDown& down : burst)
        EXPECT_FALSE(down.wasDown);
}

TEST_F(KeyRepeatTest, AKeyHeldAsTheWindowGoesToTheBackgroundStopsRepeating) {
    session.keyDown(VK_DOWN);
    ASSERT_TRUE(session.advance(600));
    const size_t before = downsOf(VK_DOWN).size();
    session.loseFocus();
    ASSERT_TRUE(session.advance(1000));
    EXPECT_EQ(downsOf(VK_DOWN).size(), before);
    session.gainFocus();
    session.keyUp(VK_DOWN);
}

TEST_F(KeyRepeatTest, TheHelpKeyHeldDownOpensHelpOnce) {
    session.keyDown(VK_F1);
    ASSERT_TRUE(session.advance(2000));
    session.keyUp(VK_F1);
    session.key(VK_F1);
    session.runUntilIdle();
    EXPECT_EQ(count(main, WM_HELP), 2) << "one for each press";
}

} // namespace
