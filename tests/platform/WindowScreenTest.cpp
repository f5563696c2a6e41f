// What windows put on the emulated screen: clipping, erasing, the shell and captions.

#include "WindowTestSupport.h"
#include "platform/core/automation/HeadlessScript.h"
#include "platform/gdi.h"
#include "support/TestEnvironment.h"

#include <fstream>

namespace {

// Colours as session.pixel reports them, 0xRRGGBB.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// Makes a brush for each call and deletes it after FillRect. It covers the whole client rectangle
// and leaves the DC's clip to limit what reaches the screen.
void fillClient(HDC dc, HWND hwnd, COLORREF colour) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

class WindowScreen : public WindowTest {
protected:
    // The white stock brush as class background makes an erase of the parent show white.
    WindowScreen() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = recordingProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"WhiteWindow";
        RegisterClassW(&wc);
    }

    // CreateWindowExW takes a width and height, so they are worked out from the rectangle's edges.
    HWND makeWhite(const char16_t* title, DWORD style, RECT r, HWND parent = nullptr) {
        return CreateWindowExW(0, u"WhiteWindow", title, style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    }

    // Main window paints red everywhere it may, children blue.
    void paintRedAndBlue(HWND main) {
        // main is captured by value, and the colour is picked by comparing the painted window with
        // it.
        handler() = [main](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            fillClient(dc, h, h == main ? RGB(0xFF, 0, 0) : RGB(0, 0, 0xFF));
            EndPaint(h, &ps);
            return 0;
        };
    }
};

TEST_F(WindowScreen, ChildIsClippedOutOfItsParentsPaintAndWindowDc) {
    HWND main = makeTopLevel();
    HWND button = makeChild(main, RECT{30, 105, 210, 135});
    paintRedAndBlue(main);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(session.pixel(10, 10), kRed);
    EXPECT_EQ(session.pixel(100, 120), kBlue);
    // A window DC kept from before, as the game's view keeps one, is clipped the same way.
    HDC kept = GetDC(main);
    // The fill covers main's whole client area, yet the child's area keeps its blue.
    fillClient(kept, main, RGB(0xFF, 0, 0));
    EXPECT_EQ(session.pixel(100, 120), kBlue);
    // Once the child hides, the same DC reaches the place it covered.
    ShowWindow(button, SW_HIDE);
    fillClient(kept, main, RGB(0xFF, 0, 0));
    EXPECT_EQ(session.pixel(100, 120), kRed);
    ReleaseDC(main, kept);
}

TEST_F(WindowScreen, PaintDcReachesOnlyTheUpdateRegion) {
    HWND main = makeTopLevel();
    paintRedAndBlue(main);
    ASSERT_TRUE(session.runUntilIdle());
    // Turns the whole window green from outside any paint, so any pixel a later paint leaves alone
    // stays green.
    HDC dc = GetDC(main);
    fillClient(dc, main, RGB(0, 0xFF, 0));
    ReleaseDC(main, dc);
    // Starts a new frame so the paint caused below is not held back.
    session.frames(1);
    RECT heartbeat{100, 100, 105, 105};
    InvalidateRect(main, &heartbeat, FALSE);
    ASSERT_TRUE(session.runUntilIdle());
    // Red lands inside the 5x5 update rectangle; (106,102), just past its right edge at 105, keeps
    // the green.
    EXPECT_EQ(session.pixel(102, 102), kRed);
    EXPECT_EQ(session.pixel(106, 102), 0x00FF00u);
}

TEST_F(WindowScreen, UncoveredPartOfTheParentIsErasedWithItsClassBrush) {
    HWND main = makeWhite(u"Main", WS_VISIBLE, RECT{0, 0, 240, 295});
    HWND button = makeChild(main, RECT{30, 105, 210, 135});
    ASSERT_TRUE(session.runUntilIdle());
    HDC dc = GetDC(button);
    fillClient(dc, button, RGB(0, 0, 0xFF));
    ReleaseDC(button, dc);
    // Drawn straight through the child's DC, outside any paint.
    EXPECT_EQ(session.pixel(100, 120), kBlue);
    DestroyWindow(button);
    ASSERT_TRUE(session.frames(1));
    // No handler paints here, so after the frame only the parent's erase with its white class
    // brush shows where the child was.
    EXPECT_EQ(session.pixel(100, 120), kWhite);
}

TEST_F(WindowScreen, TaskbarCoversTheTopOfTheMainWindowWithoutTakingTheActivation) {
    HWND main = makeTopLevel(u"Nomlet 2");
    paintRedAndBlue(main);
    HWND bar = session.startShell();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(FindWindowW(u"HHTaskBar", nullptr), bar);
    EXPECT_EQ(GetForegroundWindow(), main);
    // The taskbar covers the top rows while the main window's red shows lower down at y 30.
    EXPECT_NE(session.pixel(2, 2), kRed);
    EXPECT_EQ(session.pixel(2, 30), kRed);
    ShowWindow(bar, SW_HIDE);
    ASSERT_TRUE(session.frames(1));
    EXPECT_EQ(session.pixel(2, 2), kRed) << "hiding the taskbar uncovers the main window";
}

TEST_F(WindowScreen, CaptionCloseBoxClosesAndTheOkButtonFollowsItsStyleBit) {
    HWND main = makeTopLevel(u"Tall", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 246, 320});
    ASSERT_TRUE(session.runUntilIdle());
    constexpr int kCaptionY = 3 + 13;
    // Without WS_EX_CAPTIONOKBTN a tap at this point sends no WM_COMMAND.
    session.tap(246 - 3 - 40, kCaptionY); // where the OK button would be
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(main, WM_COMMAND), 0);
    // With the ex-style bit set, the same tap brings one WM_COMMAND.
    SetWindowLongW(main, GWL_EXSTYLE, static_cast<LONG>(WS_EX_CAPTIONOKBTN));
    session.tap(246 - 3 - 40, kCaptionY);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(main, WM_COMMAND), 1);
    // A tap further right, at x 233, closes the window: one WM_CLOSE, after which the window no
    // longer exists.
    session.tap(246 - 3 - 10, kCaptionY);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(main, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(WindowScreen, ScriptedRunTypesWaitsChecksAndTakesAScreenshot) {
    testsupport::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string png = scratch.path() + "/window-script.png";
    platform::HeadlessScript script;
    std::string error;
    // Of the checks, the green pixel and the window named Nope fail, which gives the 2 failures
    // asserted at the end.
    ASSERT_TRUE(
        script.parse("# a session\nkey left\nframes 2\nexpect-pixel 10 10 FF0000\n"
                     "expect-pixel 10 10 00FF00\nexpect-window Main\nexpect-window Nope\nscreenshot " +
                         png + "\n",
                     &error))
        << error;
    // The script is followed before any window exists, and its commands run while the message loop
    // below pumps.
    session.follow(script);
    HWND main = makeTopLevel();
    paintRedAndBlue(main);
    // Chains the red and blue handler and adds PostQuitMessage on WM_DESTROY, so GetMessageW
    // returns 0 and the loop ends once the window is gone.
    auto previous = handler();
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_DESTROY)
            PostQuitMessage(0);
        return previous(h, m, w, l);
    };
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(count(main, WM_KEYDOWN), 1);
    // Only the script's frames 2 moved the clock: two frame periods.
    EXPECT_EQ(session.now(), 2 * platform::HeadlessDriver::kFrameMs);
    EXPECT_EQ(script.failures(), 2);
    EXPECT_TRUE(std::ifstream(png).good());
}

TEST(HeadlessScriptParsing, RejectsUnknownCommandsWithTheirLineAndKnowsTheKeys) {
    platform::HeadlessScript script;
    std::string error;
    EXPECT_FALSE(script.parse("key left\n\n  jump 3\n", &error));
    EXPECT_NE(error.find("line 3"), std::string::npos);
    struct KeyCase {
        const char* name;
        UINT vk;
        WCHAR ch;
    };
    // Letters give an upper-case virtual key with a lower-case character, digits give themselves,
    // and enter gives a carriage return. Left and f1 give no character.
    for (const KeyCase& c : {KeyCase{"left", VK_LEFT, 0}, KeyCase{"enter", VK_RETURN, u'\r'},
                             KeyCase{"f1", VK_F1, 0}, KeyCase{"q", 'Q', u'q'}, KeyCase{"7", '7', u'7'}}) {
        UINT vk = 0;
        WCHAR ch = 0;
        EXPECT_TRUE(platform::scriptKey(c.name, &vk, &ch)) << c.name;
        EXPECT_EQ(vk, c.vk) << c.name;
        EXPECT_EQ(ch, c.ch) << c.name;
    }
    UINT vk;
    WCHAR ch;
    // Only the result is checked, so vk and ch may be left uninitialised.
    EXPECT_FALSE(platform::scriptKey("ctrl", &vk, &ch));
}

} // namespace
