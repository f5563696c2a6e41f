// Update regions, painting and the frame pacing.

#include "WindowTestSupport.h"
#include "platform/gdi.h"

namespace {

using platform::HeadlessDriver;

class WindowPaint : public WindowTest {
protected:
    // Records the rectangle and erase flag of every paint of the window, validating as the game does.
    void recordPaints() {
        // Anything but WM_PAINT returns nullopt and so goes on to the default path; paints are
        // validated through BeginPaint and EndPaint, as the game's own paints are.
        handler() = [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            // erased is read between BeginPaint and EndPaint, so an erase that BeginPaint sends
            // for this paint is already in the log.
            paints.push_back(Paint{h, ps.rcPaint, erased(h)});
            EndPaint(h, &ps);
            return 0;
        };
    }

    // Walks the log from the newest message back and skips other windows' messages. The first
    // WM_ERASEBKGND or WM_PAINT of h decides, so an erase counts only when no paint of that window
    // came after it.
    bool erased(HWND h) const {
        for (auto it = log().rbegin(); it != log().rend(); ++it) {
            if (it->hwnd == h && it->message == WM_ERASEBKGND)
                return true;
            if (it->hwnd == h && it->message == WM_PAINT)
                return false;
        }
        // An empty log, or one with no erase or paint of h, gives false.
        return false;
    }

    void nextFrame() {
        // Moves the virtual clock one frame period on, so the paint the test causes next is not
        // held back by the once-per-frame pacing the later tests show.
        session.driver().virtualClock().setTickCount(session.now() + HeadlessDriver::kFrameMs);
    }

    // One paint as seen inside BeginPaint: the window, its rcPaint and whether an erase came
    // first.
    struct Paint {
        HWND hwnd;
        RECT rect;
        bool erased;
    };
    std::vector<Paint> paints;
};

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(WindowPaint, NewVisibleWindowIsPaintedWholeWithErasing) {
    recordPaints();
    HWND main = makeTopLevel();
    ASSERT_TRUE(session.runUntilIdle());
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(same(paints[0].rect, RECT{0, 0, 240, 295}));
    EXPECT_TRUE(paints[0].erased);
    EXPECT_EQ(paints[0].hwnd, main);
}

TEST_F(WindowPaint, OnlyInvalidWindowsArePaintedAndOnlyTheirBoundingRectangle) {
    recordPaints();
    HWND main = makeTopLevel();
    HWND other = makeTopLevel(u"Other", WS_VISIBLE, RECT{0, 0, 50, 50});
    ASSERT_TRUE(session.runUntilIdle());
    // Drops both windows' creation paints, so only paints caused by the invalidations below are
    // checked.
    paints.clear();
    nextFrame();
    // The update rectangle is the bounding box of both: left min(100,3)=3, top min(100,275)=100,
    // right max(105,83)=105, bottom max(105,294)=294.
    RECT heartbeat{100, 100, 105, 105}, lives{3, 275, 83, 294};
    InvalidateRect(main, &heartbeat, FALSE);
    InvalidateRect(main, &lives, FALSE);
    ASSERT_TRUE(session.runUntilIdle());
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].hwnd, main);
    EXPECT_TRUE(same(paints[0].rect, RECT{3, 100, 105, 294}));
    // Both calls passed FALSE, so no erase was asked for.
    EXPECT_FALSE(paints[0].erased);
    // count() reads the message log, which paints.clear() does not touch, so other's only paint is
    // the one at creation.
    EXPECT_EQ(count(other, WM_PAINT), 1);
}

TEST_F(WindowPaint, InvertedRectangleAddsNothingNotEvenTheEraseRequest) {
    HWND main = makeTopLevel();
    ASSERT_TRUE(session.runUntilIdle());
    // Top 50 is below bottom 14, so the rectangle is empty; even with TRUE it must leave no update
    // region, which GetUpdateRect returning FALSE shows.
    RECT inverted{0, 50, 30, 14};
    InvalidateRect(main, &inverted, TRUE);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(main, &update, FALSE));
}

TEST_F(WindowPaint, EraseRequestSticksUntilTheNextPaint) {
    recordPaints();
    HWND button = makeTopLevel(u"Button", WS_VISIBLE, RECT{0, 0, 40, 40});
    ASSERT_TRUE(session.runUntilIdle());
    nextFrame();
    paints.clear();
    RECT part{0, 0, 5, 5};
    InvalidateRect(button, &part, TRUE);
    // The null rectangle widens the region to the whole window with FALSE, but the erase asked for
    // by the first call is kept. The one paint is therefore erased and covers {0,0,40,40}.
    InvalidateRect(button, nullptr, FALSE);
    ASSERT_TRUE(session.runUntilIdle());
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(paints[0].erased);
    EXPECT_TRUE(same(paints[0].rect, RECT{0, 0, 40, 40}));
}

TEST_F(WindowPaint, HiddenWindowKeepsItsUpdateRegionUntilShown) {
    // Style 0 leaves out WS_VISIBLE, so the window starts hidden.
    HWND main = makeTopLevel(u"Main", 0);
    InvalidateRect(main, nullptr, FALSE);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(main, WM_PAINT), 0);
    ShowWindow(main, SW_SHOW);
    ASSERT_TRUE(session.runUntilIdle());
    // Showing the window delivers the region it kept as exactly one paint.
    EXPECT_EQ(count(main, WM_PAINT), 1);
}

TEST_F(WindowPaint, DefaultHandlingValidatesSoTheWindowIsNotPaintedAgain) {
    HWND main = makeTopLevel();
    // No handler is installed, so WM_PAINT gets the default handling; ten frames bring no second
    // paint because that handling validates.
    ASSERT_TRUE(session.frames(10));
    EXPECT_EQ(count(main, WM_PAINT), 1);
}

TEST_F(WindowPaint, PaintThatDoesNotValidateIsRepeatedOncePerFrame) {
    HWND main = makeTopLevel();
    // Returning 0 without BeginPaint and EndPaint leaves the region invalid.
    handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt;
    };
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(main, WM_PAINT), 1);
    ASSERT_TRUE(session.frames(3));
    // The creation paint plus one repeat in each of the 3 frames: 1 + 3 = 4.
    EXPECT_EQ(count(main, WM_PAINT), 4);
}

TEST_F(WindowPaint, WindowThatInvalidatesItselfInEveryPaintGetsOnePaintPerFrameStep) {
    HWND main = makeTopLevel();
    handler() = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        RECT heartbeat{100, 100, 105, 105};
        // Invalidating after EndPaint leaves the window invalid again, so it asks for another
        // paint at once.
        InvalidateRect(h, &heartbeat, FALSE);
        return 0;
    };
    ASSERT_TRUE(session.runUntilIdle());
    ASSERT_EQ(count(main, WM_PAINT), 1);
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(session.frames(1));
        // Each frame step adds exactly one paint: after step 5 the count is 6.
        EXPECT_EQ(count(main, WM_PAINT), 1 + step);
    }
    ASSERT_TRUE(session.advance(1000));
    // One more paint for each whole frame period in the second: a 20 ms period would give 6 + 50 =
    // 56.
    EXPECT_EQ(count(main, WM_PAINT), 6 + 1000 / static_cast<int>(HeadlessDriver::kFrameMs));
}

TEST_F(WindowPaint, UpdateWindowPaintsAtOnceWithoutTheQueue) {
    HWND box = makeTopLevel(u"Box", WS_VISIBLE, RECT{35, 270, 205, 282});
    ASSERT_TRUE(session.runUntilIdle());
    InvalidateRect(box, nullptr, TRUE);
    // UpdateWindow sends the paint straight to the window, so the count goes from the creation
    // paint's 1 to 2 without running the session.
    UpdateWindow(box);
    EXPECT_EQ(count(box, WM_PAINT), 2);
    UpdateWindow(box);
    EXPECT_EQ(count(box, WM_PAINT), 2) << "nothing is invalid any more";
}

TEST_F(WindowPaint, HidingMovingOrDestroyingAChildRepaintsWhatItUncoveredWithErasing) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        RECT uncovered;
    };
    // The move puts the child at y 200 to 230, clear of its old y 105 to 135, so in all three
    // cases the whole old rectangle is what gets uncovered.
    const Case cases[] = {
        {"hide", [](HWND c) { ShowWindow(c, SW_HIDE); }, RECT{30, 105, 210, 135}},
        {"destroy", [](HWND c) { DestroyWindow(c); }, RECT{30, 105, 210, 135}},
        {"move", [](HWND c) { MoveWindow(c, 30, 200, 180, 30, TRUE); }, RECT{30, 105, 210, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordPaints();
        HWND main = makeTopLevel();
        HWND button = makeChild(main, RECT{30, 105, 210, 135});
        ASSERT_TRUE(session.runUntilIdle());
        nextFrame();
        // Cleared after nextFrame, so only the paints caused by the action are checked.
        paints.clear();
        c.act(button);
        ASSERT_TRUE(session.runUntilIdle());
        ASSERT_FALSE(paints.empty());
        EXPECT_EQ(paints[0].hwnd, main);
        EXPECT_TRUE(same(paints[0].rect, c.uncovered));
        EXPECT_TRUE(paints[0].erased);
        // Each case makes its own windows and destroys them here, so nothing carries into the next
        // case.
        DestroyWindow(main);
    }
}

TEST_F(WindowPaint, ParentIsPaintedBeforeItsChildren) {
    HWND main = makeTopLevel();
    HWND child = makeChild(main, RECT{0, 0, 10, 10});
    ASSERT_TRUE(session.runUntilIdle());
    std::vector<HWND> order;
    // The log keeps dispatch order, so the WM_PAINT entries show which window was painted first.
    for (const RecordedMessage& m : log())
        if (m.message == WM_PAINT)
            order.push_back(m.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{main, child}));
}

TEST_F(WindowPaint, ResizingARedrawClassInvalidatesTheWholeWindow) {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = u"RedrawClass";
    RegisterClassW(&wc);
    HWND main = makeTopLevel();
    // Made at 1x1, so the later move changes both width and height.
    HWND host = CreateWindowExW(0, u"RedrawClass", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, main, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(session.runUntilIdle());
    // The move passes FALSE for repaint, yet the class's redraw styles still invalidate the
    // window. The update rectangle is in client coordinates: {0,0,240,24}, not the position 0,271.
    MoveWindow(host, 0, 271, 240, 24, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(host, &update, FALSE));
    EXPECT_TRUE(same(update, RECT{0, 0, 240, 24}));
}

} // namespace

// The paint DC is handed out again after EndPaint: a paint must find nothing the last one left in it,
// the last paint's handle must be dead, and the drawing must stay inside the new update rectangle.
TEST_F(WindowPaint, EachPaintGetsAFreshDcClippedToItsOwnUpdate) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // The handler captures fill by reference, so switching it to blue before the second paint
    // changes the brush used.
    HBRUSH fill = red;
    // Null during the first paint, so the checks below run only from the second paint on.
    HDC previous = nullptr;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (previous) {
            EXPECT_EQ(GetTextColor(previous), CLR_INVALID) << "the last paint's DC still answers";
            // The new DC must be back to black text, an opaque background and the white stock
            // brush, although the last paint changed all three.
            EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
            EXPECT_EQ(GetBkMode(dc), OPAQUE);
            EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        }
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, TRANSPARENT);
        SelectObject(dc, fill);
        RECT all{0, 0, 240, 295};
        // Fills the whole window; the DC's clip must keep the fill inside the update rectangle.
        FillRect(dc, &all, fill);
        previous = dc;
        EndPaint(h, &ps);
        return 0;
    };
    HWND main = makeTopLevel();
    ASSERT_TRUE(session.runUntilIdle());
    ASSERT_EQ(session.pixel(50, 150), 0xFF0000u);

    fill = blue;
    RECT corner{0, 100, 10, 110};
    // Only a 10x10 square is invalid, so the blue fill should reach (5,105) but not (50,150).
    InvalidateRect(main, &corner, FALSE);
    nextFrame();
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(session.pixel(5, 105), 0x0000FFu);
    EXPECT_EQ(session.pixel(50, 150), 0xFF0000u) << "the paint drew outside its update rectangle";
    EXPECT_TRUE(DeleteObject(red)) << "the first paint's brush is still selected somewhere";
    // Cleared before DestroyWindow, so the lambda, which holds references to locals, handles
    // nothing more.
    handler() = nullptr;
    DestroyWindow(main);
    DeleteObject(blue);
}
