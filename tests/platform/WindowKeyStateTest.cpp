// GetKeyState follows every key as it arrives, whether or not a window takes its message, so a key let
// go while its window went never stays down; the two Shifts are held apart, and Shift is down while
// either is.

#include "WindowTestSupport.h"
#include "platform/drivers/sdl/SdlKeys.h"

#include <string>
#include <vector>

namespace {

// GetKeyState sets the high bit of its result while a key is held, so a negative value means the
// key is down.
bool down(int key) {
    return GetKeyState(key) < 0;
}

class KeyState : public WindowTest {
protected:
    // The main window is made and the loop run until idle before each test, so it already has the
    // keyboard when the first key arrives.
    KeyState() {
        main = makeTopLevel();
        session.runUntilIdle();
    }

    HWND main = nullptr;
};

// The dialog is owned by the main window and takes the focus, so Shift goes down while the dialog
// is the one receiving keys.
TEST_F(KeyState, ShiftLetGoWhileItsWindowWasDestroyedIsUp) {
    HWND dialog = makeTopLevel(u"Dialog", WS_VISIBLE, RECT{20, 40, 200, 200}, main);
    session.runUntilIdle();
    ASSERT_EQ(GetFocus(), dialog);
    session.keyDown(VK_SHIFT);
    session.runUntilIdle();
    ASSERT_TRUE(down(VK_SHIFT));
    // Enter closes the dialog before the program has taken Shift's release from the queue.
    session.key(VK_RETURN, u'\r');
    // Shift's release is only queued here; destroying the dialog before the loop runs drops it
    // with the dialog's other messages, so the key state must already have changed when the
    // release arrived.
    session.keyUp(VK_SHIFT);
    DestroyWindow(dialog);
    session.runUntilIdle();
    EXPECT_FALSE(down(VK_SHIFT));
    // The left Shift must clear as well, because a plain Shift press counts as the left one, as
    // the last case of the table below shows.
    EXPECT_FALSE(down(VK_LSHIFT));
    EXPECT_EQ(count(dialog, WM_KEYUP), 0) << "the release was dropped with the dialog's messages";
}

TEST_F(KeyState, AKeyIsAsItWasWhenTheMessageBeingHandledArrived) {
    std::vector<bool> shiftAtTab;
    // The handler records, at each Tab, whether Shift is down and reported as the right one.
    handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == VK_TAB)
            shiftAtTab.push_back(down(VK_SHIFT) && down(VK_RSHIFT) && !down(VK_LSHIFT));
        return std::nullopt;
    };
    // A quick Shift+Tab: all of it arrives before the program takes the Tab.
    session.keyDown(VK_RSHIFT);
    // The press, the Tab, the release and the second Tab are all queued before anything is
    // dispatched, so reading the state live would show Shift up at both Tabs.
    session.key(VK_TAB, u'\t');
    session.keyUp(VK_RSHIFT);
    session.key(VK_TAB, u'\t');
    session.runUntilIdle();
    // The first Tab arrived while the right Shift was held, so it sees true. The second Tab
    // arrived after the release, so it sees false.
    EXPECT_EQ(shiftAtTab, (std::vector<bool>{true, false}));
    EXPECT_FALSE(down(VK_SHIFT));
}

TEST_F(KeyState, AKeyThatNoWindowTakesStillGoesDownAndUp) {
    // A disabled window gets no key messages, yet the key state still follows the key down and up.
    EnableWindow(main, FALSE);
    session.keyDown(VK_SHIFT);
    session.runUntilIdle();
    EXPECT_TRUE(down(VK_SHIFT));
    session.keyUp(VK_SHIFT);
    session.runUntilIdle();
    EXPECT_FALSE(down(VK_SHIFT));
    EXPECT_EQ(count(main, WM_KEYDOWN) + count(main, WM_KEYUP), 0);
}

TEST_F(KeyState, TheTwoShiftsAreHeldApartAndShiftIsDownWhileEitherIs) {
    struct Step {
        UINT key;
        bool press;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool left, right, shift; // after the steps
    };
    const Case cases[] = {
        {"left alone", {{VK_LSHIFT, true}}, true, false, true},
        {"right alone", {{VK_RSHIFT, true}}, false, true, true},
        {"both, the left let go first",
         {{VK_LSHIFT, true}, {VK_RSHIFT, true}, {VK_LSHIFT, false}},
         false,
         true,
         true},
        {"both, the right let go first",
         {{VK_LSHIFT, true}, {VK_RSHIFT, true}, {VK_RSHIFT, false}},
         true,
         false,
         true},
        {"the right pressed first, let go first",
         {{VK_RSHIFT, true}, {VK_LSHIFT, true}, {VK_RSHIFT, false}},
         true,
         false,
         true},
        {"both let go",
         {{VK_RSHIFT, true}, {VK_LSHIFT, true}, {VK_LSHIFT, false}, {VK_RSHIFT, false}},
         false,
         false,
         false},
        {"a Shift that tells no side is the left one",
         {{VK_SHIFT, true}, {VK_RSHIFT, true}, {VK_RSHIFT, false}},
         true,
         false,
         true},
    };
    // Each case starts with a clear log and runs the loop after every step, so the state is read
    // only after each message has been handled.
    for (const Case& c : cases) {
        log().clear();
        for (const Step& step : c.steps) {
            if (step.press)
                session.keyDown(step.key);
            else
                session.keyUp(step.key);
            session.runUntilIdle();
        }
        EXPECT_EQ(down(VK_LSHIFT), c.left) << c.name;
        EXPECT_EQ(down(VK_RSHIFT), c.right) << c.name;
        EXPECT_EQ(down(VK_SHIFT), c.shift) << c.name;
        for (const RecordedMessage& m : log())
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) {
                // A side-specific press is still delivered to the window as plain VK_SHIFT. Only
                // GetKeyState tells the two sides apart.
                EXPECT_EQ(m.wParam, WPARAM(VK_SHIFT)) << c.name << ": the messages carry Shift";
            }
        // Releasing both sides resets the state for the next case. The assertion stops the loop if
        // Shift is left down.
        for (UINT key : {VK_LSHIFT, VK_RSHIFT})
            session.keyUp(key);
        session.runUntilIdle();
        ASSERT_FALSE(down(VK_SHIFT)) << c.name;
    }
}

TEST(SdlKeyMap, TellsTheTwoShiftsAndTheTwoCtrlsApart) {
    // The SDL mapping must give each side its own key code, or the left and right key states above
    // could never differ.
    EXPECT_EQ(platform::hostKeyFor(SDLK_LSHIFT).vk, UINT(VK_LSHIFT));
    EXPECT_EQ(platform::hostKeyFor(SDLK_RSHIFT).vk, UINT(VK_RSHIFT));
    EXPECT_EQ(platform::hostKeyFor(SDLK_LCTRL).vk, UINT(VK_LCONTROL));
    EXPECT_EQ(platform::hostKeyFor(SDLK_RCTRL).vk, UINT(VK_RCONTROL));
}

} // namespace
