// The text ticker on its own timer: pages rendered once, held, scrolled or flipped through a given
// number of runs, and the box's messages.

#include "toolkit/HintBox.h"
#include "toolkit/Bitmap.h"
#include "toolkit/ColorBitmapFont.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"

#include "gdi/GdiObjects.h"
#include "gdi/PngWriter.h"
#include "platform/drivers/HeadlessSession.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Also the font's background, so glyph cells blend into the page. As 0x00RRGGBB for boxPixel it
// reads 0x000080.
constexpr COLORREF kBoxColour = RGB(0, 0, 128);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr int kBoxX = 35;
constexpr int kBoxY = 120;
constexpr int kBoxWidth = 170;
constexpr int kBoxHeight = 40;
// An arbitrary command id; the test only checks that it reaches the main window unchanged.
constexpr uint16_t kCommandNewGame = 1201;

// A box that counts the ends of its runs.
class CountingHintBox : public HintBox {
public:
    // Counts completed runs; the tests expect one call when all repeats are done.
    void onFinished() override { ++finished; }
    int finished = 0;
};

// One change of the box as the clock moves: when, and to what.
struct Change {
    // Milliseconds since the start of run, a multiple of kStepMs.
    uint32_t at;
    HintBoxState state;
    int32_t page;
    // Runs still left, as the box reports them.
    uint16_t repeats;
};

class HintBoxTest : public ::testing::Test {
protected:
    // Clears the static message log, which otherwise outlives each fixture. It then registers and
    // creates a 240 by 295 main window and lets the session process its creation messages. Finally
    // it builds the font, taking rowHeight from its tallest cell, which is the spacing the box
    // uses between rows.
    HintBoxTest() {
        messages().clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = mainProc;
        wc.lpszClassName = u"HintBoxTestMain";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassW(&wc);
        main = CreateWindowExW(0, u"HintBoxTestMain", u"Main", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr,
                               nullptr, nullptr);
        session.runUntilIdle();
        font.build(u"Tahoma", 14, kTextColour, kBoxColour, FW_BOLD, 0, 0, 0);
        SIZE cell{};
        font.maxGlyphSize(&cell);
        rowHeight = cell.cy;
    }
    // Runs before the members are destroyed, so the box's window goes while the session and font
    // still exist.
    ~HintBoxTest() override {
        if (box.handle())
            DestroyWindow(box.handle());
    }

    // The messages the main window got from the box: message and wParam.
    static std::vector<std::pair<UINT, WPARAM>>& messages() {
        // A function-local static, because mainProc is a plain callback with no fixture pointer to
        // record into.
        static std::vector<std::pair<UINT, WPARAM>> received;
        return received;
    }
    static LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND || message == WM_CLOSE || message == WM_INITMENUPOPUP) {
            messages().push_back({message, wParam});
            // 7 is a marker: a test that sees it returned from the box knows the box passed on the
            // main window's own answer.
            return 7;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Places the box at the fixed kBoxX, kBoxY under main with the shared font. runUntilIdle
    // handles its creation and first paint before the test looks.
    bool makeBox(int width = kBoxWidth, int height = kBoxHeight) {
        const bool made =
            box.create(GetModuleHandleW(nullptr), main, kBoxX, kBoxY, width, height, &font, kBoxColour);
        session.runUntilIdle();
        return made;
    }

    // Runs the clock on for ms and notes every change of state, page or repeats.
    std::vector<Change> run(uint32_t ms) {
        std::vector<Change> changes;
        const uint32_t start = session.now();
        Change last{0, box.state(), box.page(), box.repeats()};
        for (uint32_t t = 0; t < ms; t += kStepMs) {
            session.advance(kStepMs);
            Change now{session.now() - start, box.state(), box.page(), box.repeats()};
            if (now.state != last.state || now.page != last.page || now.repeats != last.repeats)
                changes.push_back(now);
            last = now;
        }
        return changes;
    }

    // The colour of one pixel of a page, as COLORREF.
    static COLORREF pagePixel(const Bitmap* page, int x, int y) {
        HDC screen = GetDC(nullptr);
        MemoryDC dc(screen, page->handle());
        ReleaseDC(nullptr, screen);
        return GetPixel(dc.handle(), x, y);
    }
    // The box on the screen, as 0x00RRGGBB.
    uint32_t boxPixel(int x, int y) const { return session.pixel(kBoxX + x, kBoxY + y); }
    bool boxIsBlank() const {
        for (int y = 0; y < kBoxHeight; ++y)
            for (int x = 0; x < kBoxWidth; ++x)
                if (boxPixel(x, y) != 0x000080)
                    return false;
        return true;
    }

    // Sampling resolution for run and for the wrap test.
    static constexpr uint32_t kStepMs = 10;

    // Declared first so it exists before the constructor creates windows, and destroyed last.
    platform::HeadlessSession session;
    HWND main = nullptr;
    ColorBitmapFont font;
    int32_t rowHeight = 0;
    // Declared last, so its destructor runs first among the members, before the font it draws
    // with.
    CountingHintBox box;
};

// "\n" splits one page into two rows. The pair is centred vertically: top = (40 - 2 * rowHeight) /
// 2, so a rowHeight of 16 would put the rows at 4 and 20. Left alignment puts both at x = 0, and
// the page must match the rows drawn straight onto a box-coloured buffer pixel for pixel.
TEST_F(HintBoxTest, ATwoRowPageHasItsRowsCentredOneRowHeightApart) {
    ASSERT_TRUE(makeBox());
    box.setText(u"Eat\nRun", 1000, HintBoxMode::Flip, 1, HintBoxAlign::Left);
    ASSERT_EQ(box.pageCount(), 1);
    const Bitmap* page = box.pageAt(0);
    int width = 0, height = 0;
    page->size(&width, &height);
    EXPECT_EQ(width, kBoxWidth);
    EXPECT_EQ(height, kBoxHeight);

    // The rows as the font draws them, the pair centred: the first at top, the second one row below.
    const int top = (kBoxHeight - 2 * rowHeight) / 2;
    ASSERT_GT(top, 0);
    HDC screen = GetDC(nullptr);
    OffscreenBuffer expected(screen, kBoxWidth, kBoxHeight);
    ReleaseDC(nullptr, screen);
    const RECT all{0, 0, kBoxWidth, kBoxHeight};
    GdiObject brush(CreateSolidBrush(kBoxColour));
    FillRect(expected.handle(), &all, static_cast<HBRUSH>(brush.handle()));
    font.drawText(u"Eat", expected.handle(), 0, top, false);
    font.drawText(u"Run", expected.handle(), 0, top + rowHeight, false);
    for (int y = 0; y < kBoxHeight; ++y)
        for (int x = 0; x < kBoxWidth; ++x)
            ASSERT_EQ(pagePixel(page, x, y), GetPixel(expected.handle(), x, y)) << x << "," << y;
}

// The whole text is drawn once at x = 0, and each page column x is compared with column x - textX
// of that drawing. Left alignment shows the first 60 columns. Centring uses textX = (60 -
// textWidth) / 2, which is negative; with textWidth 161 it is -101 / 2 = -50, so the page shows
// columns 50 to 109 and equal amounts are cut from both sides.
TEST_F(HintBoxTest, TextWiderThanTheBoxIsCutAtBothSidesWhenCentredAndAtTheRightWhenLeft) {
    constexpr int kNarrow = 60;
    ASSERT_TRUE(makeBox(kNarrow, kBoxHeight));
    const char16_t* text = u"WWW wide ticker text WWW";
    const int32_t textWidth = font.drawText(text, nullptr, 0, 0, true);
    ASSERT_GT(textWidth, kNarrow + 20);
    const int top = (kBoxHeight - rowHeight) / 2;
    HDC screen = GetDC(nullptr);
    OffscreenBuffer whole(screen, textWidth, kBoxHeight);
    ReleaseDC(nullptr, screen);
    font.drawText(text, whole.handle(), 0, top, false);

    const struct {
        HintBoxAlign align;
        int32_t textX; // where the text starts in the page
    } cases[] = {{HintBoxAlign::Left, 0}, {HintBoxAlign::Centre, (kNarrow - textWidth) / 2}};
    for (const auto& c : cases) {
        box.setText(text, 1000, HintBoxMode::Flip, 1, c.align);
        const Bitmap* page = box.pageAt(0);
        for (int x = 0; x < kNarrow; ++x)
            for (int y = top; y < top + rowHeight; ++y)
                ASSERT_EQ(pagePixel(page, x, y), GetPixel(whole.handle(), x - c.textX, y))
                    << "alignment " << int(c.align) << " at " << x << "," << y;
    }
}

// A right-aligned "1" must put ink somewhere in the last glyph-width columns, with the middle row
// box-coloured to their left. Alignment value 3 leaves the whole middle row box-coloured.
TEST_F(HintBoxTest, RightAlignedRowsEndAtTheRightEdgeAndUnknownAlignmentsDrawNoText) {
    ASSERT_TRUE(makeBox());
    box.setText(u"1", 1000, HintBoxMode::Flip, 1, HintBoxAlign::Right);
    const int top = (kBoxHeight - rowHeight) / 2;
    SIZE one{};
    font.glyphSize(u'1', &one);
    bool inkRight = false;
    for (int x = kBoxWidth - one.cx; x < kBoxWidth; ++x)
        for (int y = top; y < top + rowHeight; ++y)
            inkRight |= pagePixel(box.pageAt(0), x, y) != kBoxColour;
    EXPECT_TRUE(inkRight);
    for (int x = 0; x < kBoxWidth - one.cx; ++x)
        ASSERT_EQ(pagePixel(box.pageAt(0), x, top + rowHeight / 2), kBoxColour) << x;

    box.setText(u"Nothing", 1000, HintBoxMode::Flip, 1, static_cast<HintBoxAlign>(3));
    for (int x = 0; x < kBoxWidth; ++x)
        ASSERT_EQ(pagePixel(box.pageAt(0), x, top + rowHeight / 2), kBoxColour) << x;
}

// With a single page and two repeats, the page scrolls out and back in once, shows, then scrolls
// out and the box goes idle. onFinished fires once, and the idle box paints only its colour.
TEST_F(HintBoxTest, ScrollLeftWithTwoRepeatsScrollsThePageOutAndInOnceThenGoesIdle) {
    ASSERT_TRUE(makeBox());
    box.setText(u"Nomlet 2", 500, HintBoxMode::ScrollLeft, 2, HintBoxAlign::Centre);
    EXPECT_EQ(box.state(), HintBoxState::Showing);
    EXPECT_FALSE(boxIsBlank());

    std::vector<HintBoxState> states;
    for (const Change& change : run(30000))
        states.push_back(change.state);
    EXPECT_EQ(states, (std::vector<HintBoxState>{HintBoxState::ScrollingOut, HintBoxState::ScrollingIn,
                                                 HintBoxState::Showing, HintBoxState::ScrollingOut,
                                                 HintBoxState::Idle}));
    EXPECT_EQ(box.finished, 1);
    EXPECT_TRUE(boxIsBlank()) << "an idle box shows only its background";
}

// Each change must land between 1000 ms and 1000 ms + kTimerMs after the previous one, because the
// delay is checked once per timer tick. The third change is Idle rather than page 0, since only
// one repeat was asked for.
TEST_F(HintBoxTest, FlipShowsEachOfThreePagesForItsDelayThenGoesIdle) {
    ASSERT_TRUE(makeBox());
    box.setText(u"One", 1000, HintBoxMode::Flip, 1, HintBoxAlign::Centre);
    box.addPage(u"Two", HintBoxAlign::Centre);
    box.addPage(u"Three", HintBoxAlign::Centre);
    const std::vector<Change> changes = run(6000);
    ASSERT_EQ(changes.size(), 3u);
    uint32_t shownSince = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        // The first page counts from 0, as run starts right after setText.
        const uint32_t stood = changes[i].at - shownSince;
        EXPECT_GE(stood, 1000u) << "page " << i;
        EXPECT_LT(stood, 1000u + HintBox::kTimerMs) << "page " << i;
        shownSince = changes[i].at;
    }
    EXPECT_EQ(changes[0].page, 1);
    EXPECT_EQ(changes[1].page, 2);
    EXPECT_EQ(changes[2].state, HintBoxState::Idle);
    EXPECT_EQ(box.finished, 1);
}

// -1 stands for Idle, where the page is not compared. Repeats reads 2 while the first pass shows
// page 1, drops to 1 as the box starts over at page 0, and stays 1 through page 1 and the final
// Idle.
TEST_F(HintBoxTest, FlipWithRepeatsStartsOverAtTheFirstPage) {
    ASSERT_TRUE(makeBox());
    box.setText(u"One", 200, HintBoxMode::Flip, 2, HintBoxAlign::Centre);
    box.addPage(u"Two", HintBoxAlign::Centre);
    std::vector<std::pair<int32_t, uint16_t>> seen;
    for (const Change& change : run(3000))
        seen.push_back({change.state == HintBoxState::Idle ? -1 : change.page, change.repeats});
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, uint16_t>>{{1, 2}, {0, 1}, {1, 1}, {-1, 1}}));
}

// tick moves the virtual clock and calls onTimer directly, so each call is exactly one step
// without the message loop. Leaving takes 35 moves. The next page then enters at xOffset 170 and
// loses 5 pixels a move, reaching 0 after 34 moves. The 35th move switches to Showing, and the
// page's 1000 ms delay counts from that tick: 999 ms later it still shows, and 1 ms more starts
// the next scroll out.
TEST_F(HintBoxTest, APageScrollingInAcross170PixelsRestsAfter34MovesAndThe35thEndsTheScroll) {
    ASSERT_TRUE(makeBox(170, kBoxHeight));
    box.setText(u"First", 1000, HintBoxMode::ScrollLeft, 1, HintBoxAlign::Centre);
    box.addPage(u"Second", HintBoxAlign::Centre);
    platform::VirtualClock& clock = session.driver().virtualClock();
    // Each call below is a tick on which the pending delay has passed.
    auto tick = [&](uint32_t ms) {
        clock.advance(ms);
        box.onTimer();
    };
    tick(1000);
    ASSERT_EQ(box.state(), HintBoxState::ScrollingOut);
    int moves = 0;
    while (box.state() == HintBoxState::ScrollingOut && moves < 100) {
        tick(HintBox::kScrollDelayMs);
        ++moves;
    }
    EXPECT_EQ(moves, 35) << "out of the box once the page's right edge has passed the left one";
    ASSERT_EQ(box.state(), HintBoxState::ScrollingIn);
    EXPECT_EQ(box.page(), 1);
    EXPECT_EQ(box.xOffset(), 170);
    for (int i = 1; i <= 34; ++i) {
        tick(HintBox::kScrollDelayMs);
        ASSERT_EQ(box.state(), HintBoxState::ScrollingIn) << "move " << i;
        ASSERT_EQ(box.xOffset(), 170 - 5 * i);
    }
    EXPECT_EQ(box.xOffset(), 0);
    tick(HintBox::kScrollDelayMs);
    EXPECT_EQ(box.state(), HintBoxState::Showing);
    EXPECT_EQ(box.xOffset(), 0);
    // The page's delay starts now.
    tick(999);
    EXPECT_EQ(box.state(), HintBoxState::Showing);
    tick(1);
    EXPECT_EQ(box.state(), HintBoxState::ScrollingOut);
}

// Each move lowers yOffset by 2 with xOffset held at 0, so 20 moves reach -40, the box height. The
// next tick switches to ScrollingIn with the new page at yOffset 40, just below the bottom edge.
TEST_F(HintBoxTest, ScrollUpMovesTwoPixelsAStepFromTheBottomEdge) {
    ASSERT_TRUE(makeBox());
    box.setText(u"Up", 300, HintBoxMode::ScrollUp, 1, HintBoxAlign::Centre);
    box.addPage(u"Next", HintBoxAlign::Centre);
    platform::VirtualClock& clock = session.driver().virtualClock();
    clock.advance(300);
    box.onTimer();
    ASSERT_EQ(box.state(), HintBoxState::ScrollingOut);
    for (int i = 1; i <= kBoxHeight / 2; ++i) {
        clock.advance(HintBox::kScrollDelayMs);
        box.onTimer();
        ASSERT_EQ(box.yOffset(), -2 * i);
        ASSERT_EQ(box.xOffset(), 0);
    }
    clock.advance(HintBox::kScrollDelayMs);
    box.onTimer();
    EXPECT_EQ(box.state(), HintBoxState::ScrollingIn);
    EXPECT_EQ(box.yOffset(), kBoxHeight);
}

// Advancing the virtual clock alone delivers no timer, as the page-0 check shows. Foreign timer
// ids return 0 and leave page 0 even though 500 ms exceeds the 100 ms delay. Only kTimerId moves
// the box to page 1.
TEST_F(HintBoxTest, OtherTimersAreIgnored) {
    ASSERT_TRUE(makeBox());
    box.setText(u"One", 100, HintBoxMode::Flip, 1, HintBoxAlign::Centre);
    box.addPage(u"Two", HintBoxAlign::Centre);
    session.driver().virtualClock().advance(500);
    EXPECT_EQ(SendMessageW(box.handle(), WM_TIMER, HintBox::kTimerId + 1, 0), 0);
    EXPECT_EQ(SendMessageW(box.handle(), WM_TIMER, 12345, 0), 0);
    EXPECT_EQ(box.page(), 0);
    EXPECT_EQ(SendMessageW(box.handle(), WM_TIMER, HintBox::kTimerId, 0), 0);
    EXPECT_EQ(box.page(), 1);
}

// Over 49.7 days of uptime the tick count wraps: a page must neither flip on every tick nor freeze.
TEST_F(HintBoxTest, PagesKeepTheirDelayAcrossTheWrapOfTheTickCount) {
    // 0xFFFFFF00, 0xFFFFFC00 and 0xFFFFFFFF are 256 ms, 1024 ms and 1 ms before the 32-bit count
    // wraps, so early deadlines fall across the wrap. Exactly four flips, each 1000 ms to 1000 ms
    // + kTimerMs apart, can occur in 4500 ms only if elapsed time is taken as an unsigned
    // difference that survives the wrap.
    for (uint32_t start : {0xFFFFFF00u, 0xFFFFFC00u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(start);
        // A fresh box per start, created after setTickCount so its first delay is measured from
        // the new count.
        CountingHintBox wrapping;
        session.driver().virtualClock().setTickCount(start);
        ASSERT_TRUE(wrapping.create(GetModuleHandleW(nullptr), main, kBoxX, kBoxY, kBoxWidth, kBoxHeight,
                                    &font, kBoxColour));
        wrapping.setText(u"One", 1000, HintBoxMode::Flip, HintBox::kRepeatForever, HintBoxAlign::Centre);
        wrapping.addPage(u"Two", HintBoxAlign::Centre);
        std::vector<uint32_t> flips;
        int32_t page = wrapping.page();
        for (uint32_t t = kStepMs; t <= 4500; t += kStepMs) {
            session.advance(kStepMs);
            if (wrapping.page() != page)
                flips.push_back(t);
            page = wrapping.page();
        }
        ASSERT_EQ(flips.size(), 4u);
        uint32_t since = 0;
        for (uint32_t at : flips) {
            EXPECT_GE(at - since, 1000u);
            EXPECT_LT(at - since, 1000u + HintBox::kTimerMs);
            since = at;
        }
        DestroyWindow(wrapping.handle());
    }
}

// A tap inside the box changes neither state nor page. WM_COMMAND, WM_CLOSE and WM_INITMENUPOPUP
// are passed to the main window with their wParam and answered with its 7. Because mainProc
// consumes WM_CLOSE, the box's window survives.
TEST_F(HintBoxTest, TapsDoNothingAndMenuMessagesReachTheMainWindow) {
    ASSERT_TRUE(makeBox());
    box.setText(u"One", 1000, HintBoxMode::Flip, 1, HintBoxAlign::Centre);
    box.addPage(u"Two", HintBoxAlign::Centre);
    session.tap(kBoxX + 10, kBoxY + 10);
    session.runUntilIdle();
    EXPECT_EQ(box.state(), HintBoxState::Showing);
    EXPECT_EQ(box.page(), 0);

    EXPECT_EQ(SendMessageW(box.handle(), WM_COMMAND, kCommandNewGame, 0), 7);
    EXPECT_EQ(SendMessageW(box.handle(), WM_CLOSE, 0, 0), 7);
    EXPECT_EQ(SendMessageW(box.handle(), WM_INITMENUPOPUP, 42, 0), 7);
    EXPECT_EQ(messages(), (std::vector<std::pair<UINT, WPARAM>>{
                              {WM_COMMAND, kCommandNewGame}, {WM_CLOSE, 0}, {WM_INITMENUPOPUP, 42}}));
    EXPECT_TRUE(IsWindow(box.handle())) << "the close is the main window's to decide";
}

// Without a window, setText and addPage store no pages and the box stays Idle. A box created
// without a font stores none either, and the clock then runs a second on that empty box.
TEST_F(HintBoxTest, ABoxWithoutWindowOrFontAddsNoPages) {
    CountingHintBox unmade;
    unmade.setText(u"Lost", 100, HintBoxMode::Flip, 1, HintBoxAlign::Left);
    unmade.addPage(u"Lost", HintBoxAlign::Left);
    EXPECT_EQ(unmade.pageCount(), 0);
    EXPECT_EQ(unmade.state(), HintBoxState::Idle);

    CountingHintBox fontless;
    ASSERT_TRUE(fontless.create(GetModuleHandleW(nullptr), main, 0, 0, 50, 20, nullptr, kBoxColour));
    fontless.setText(u"Lost", 100, HintBoxMode::Flip, 1, HintBoxAlign::Left);
    EXPECT_EQ(fontless.pageCount(), 0);
    session.advance(1000);
    DestroyWindow(fontless.handle());
}

// Three pages add exactly three GDI objects, one per page. Destroying the window must free them
// and stop the timer, and the session still advances afterwards.
TEST_F(HintBoxTest, TheBoxFreesItsPagesAndTimerWithTheOwnersDestroy) {
    const size_t objects = platform::gdiLiveObjectCount();
    {
        HintBox transient;
        ASSERT_TRUE(transient.create(GetModuleHandleW(nullptr), main, 0, 0, 100, 30, &font, kBoxColour));
        transient.setText(u"One", 100, HintBoxMode::ScrollUp, HintBox::kRepeatForever, HintBoxAlign::Left);
        transient.addPage(u"Two", HintBoxAlign::Left);
        transient.addPage(u"Three", HintBoxAlign::Left);
        session.advance(2000);
        EXPECT_EQ(platform::gdiLiveObjectCount(), objects + 3);
        DestroyWindow(transient.handle());
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), objects);
    EXPECT_TRUE(session.advance(1000));
}

// For review: the box on the screen at moments of a scroll to the left and of a scroll up, one strip
// per mode, each moment a row.
TEST_F(HintBoxTest, ReviewPicturesOfPagesMidScroll) {
    // Writes one PNG per scroll mode. Each holds six frames of the box window, stacked top to
    // bottom with 4 px gaps, so the sheet is 6 × 44 = 264 pixels tall. The clock moves 2000 ms
    // between scroll-left frames and 1300 ms between scroll-up frames. A screenshot of the whole
    // headless screen follows, and only the success of each write is asserted.
    ASSERT_TRUE(makeBox());
    const struct {
        HintBoxMode mode;
        const char* file;
    } strips[] = {{HintBoxMode::ScrollLeft, "toolkit-ticker-scroll-left.png"},
                  {HintBoxMode::ScrollUp, "toolkit-ticker-scroll-up.png"}};
    constexpr int kMoments = 6;
    constexpr int kGap = 4;
    for (const auto& strip : strips) {
        box.setText(u"Welcome to\nNomlet 2!", 400, strip.mode, 1, HintBoxAlign::Centre);
        box.addPage(u"Tap the screen to start", HintBoxAlign::Centre);
        HDC screen = GetDC(nullptr);
        OffscreenBuffer sheet(screen, kBoxWidth, kMoments * (kBoxHeight + kGap));
        ReleaseDC(nullptr, screen);
        // The box window's own context, so each frame is what the box painted on screen; it is
        // released once all six frames are copied.
        HDC boxDC = GetDC(box.handle());
        // From the first page at rest, through its way out, to the next one on its way in.
        for (int moment = 0; moment < kMoments; ++moment) {
            BitBlt(sheet.handle(), 0, moment * (kBoxHeight + kGap), kBoxWidth, kBoxHeight, boxDC, 0, 0,
                   SRCCOPY);
            session.advance(strip.mode == HintBoxMode::ScrollLeft ? 2000 : 1300);
        }
        ReleaseDC(box.handle(), boxDC);
        EXPECT_TRUE(platform::writeDcPng(sheet.handle(), testsupport::outputPath(strip.file)));
    }
    EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath("toolkit-ticker-screen.png")));
}

} // namespace
