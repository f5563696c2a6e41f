// The order in which the loop hands out messages.

#include "WindowTestSupport.h"

namespace {

// arrange queues work for the window through the session, and expected is the exact message
// sequence that drain must then return.
struct OrderCase {
    const char* name;
    std::function<void(HWND, platform::HeadlessSession&)> arrange;
    std::vector<UINT> expected;
};

// Lets gtest print each parameter by its name instead of as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageOrder : public WindowTest, public ::testing::WithParamInterface<OrderCase> {};

// Takes every message without waiting, dispatching each, until the loop runs dry or quits.
std::vector<UINT> drain() {
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // WM_QUIT is recorded but not dispatched, and anything still pending after it stays in the
        // queue.
        if (msg.message == WM_QUIT)
            break;
        DispatchMessageW(&msg);
    }
    return order;
}

constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT_PTR kTimerId = 7;
constexpr UINT kTimerMs = 50;

TEST_P(MessageOrder, MessagesComeOutInTheOrderOfTheirKinds) {
    HWND hwnd = makeTopLevel();
    ASSERT_TRUE(hwnd);
    drain(); // the first paint of the new window
    // Moves the virtual clock one frame past now before a case arranges anything. Cases that set a
    // timer then move it a further kTimerMs, exactly the interval, so the timer is due when
    // drained.
    session.driver().virtualClock().setTickCount(session.now() + platform::HeadlessDriver::kFrameMs);
    GetParam().arrange(hwnd, session);
    EXPECT_EQ(drain(), GetParam().expected);
}

// Together the cases fix the priority order: posted messages come first in FIFO order, then input,
// then paint, then timers. Quit comes after the posted messages but before paint, and a timer that
// is not yet due gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageOrder,
    ::testing::Values(OrderCase{"PostedInFifoOrder",
                                [](HWND h, auto&) {
                                    PostMessageW(h, kFirst, 0, 0);
                                    PostMessageW(h, kSecond, 0, 0);
                                },
                                {kFirst, kSecond}},
                      OrderCase{"PostedBeforePaint",
                                [](HWND h, auto&) {
                                    InvalidateRect(h, nullptr, FALSE);
                                    PostMessageW(h, kFirst, 0, 0);
                                },
                                {kFirst, WM_PAINT}},
                      OrderCase{"PaintBeforeTimer",
                                [](HWND h, platform::HeadlessSession& s) {
                                    SetTimer(h, kTimerId, kTimerMs, nullptr);
                                    s.driver().virtualClock().setTickCount(s.now() + kTimerMs);
                                    InvalidateRect(h, nullptr, FALSE);
                                },
                                {WM_PAINT, WM_TIMER}},
                      OrderCase{"InputBeforePaintAndTimer",
                                [](HWND h, platform::HeadlessSession& s) {
                                    SetTimer(h, kTimerId, kTimerMs, nullptr);
                                    s.driver().virtualClock().setTickCount(s.now() + kTimerMs);
                                    InvalidateRect(h, nullptr, FALSE);
                                    s.keyDown(VK_LEFT);
                                    // The key is only pressed, giving one WM_KEYDOWN, while the
                                    // tap gives both a button-down and a button-up.
                                    s.tap(10, 10);
                                },
                                {WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT, WM_TIMER}},
                      OrderCase{"QuitAfterQueuedMessagesBeforePaint",
                                [](HWND h, auto&) {
                                    PostMessageW(h, kFirst, 0, 0);
                                    PostQuitMessage(3);
                                    // This invalidation never produces WM_PAINT in the drain,
                                    // because the drain stops at the quit.
                                    InvalidateRect(h, nullptr, FALSE);
                                },
                                {kFirst, WM_QUIT}},
                      OrderCase{"NothingWhenNothingIsDue",
                                [](HWND h, auto&) { SetTimer(h, kTimerId, kTimerMs, nullptr); },
                                {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WindowTest, QuitMessageCarriesTheExitCodeAndEndsGetMessage) {
    PostQuitMessage(5);
    MSG msg;
    // GetMessageW answers FALSE for WM_QUIT and hands over the exit code in wParam.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit request is taken once";
}

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessageQueued) {
    HWND hwnd = makeTopLevel();
    ASSERT_TRUE(session.runUntilIdle());
    PostMessageW(hwnd, kFirst, 1, 2);
    MSG msg;
    // The first peek with PM_NOREMOVE leaves the message queued, so the removing peek still finds
    // it. A third peek then finds the queue empty.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kFirst);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, TranslatedKeyPressIsFollowedAtOnceByItsCharacter) {
    HWND hwnd = makeTopLevel();
    ASSERT_TRUE(session.runUntilIdle());
    session.key('A', u'a');
    PostMessageW(hwnd, kFirst, 0, 0);
    ASSERT_TRUE(session.runUntilIdle());
    // The character comes right after its key-down, before the key-up and before the message
    // posted after the key.
    EXPECT_EQ(received(hwnd, {WM_KEYDOWN, WM_CHAR, WM_KEYUP, kFirst}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, kFirst}));
    auto typed = std::find_if(log().begin(), log().end(),
                              [](const RecordedMessage& m) { return m.message == WM_CHAR; });
    ASSERT_NE(typed, log().end());
    EXPECT_EQ(typed->wParam, static_cast<WPARAM>(u'a'));
}

TEST_F(WindowTest, ArrowKeysTranslateToNoCharacter) {
    HWND hwnd = makeTopLevel();
    session.key(VK_LEFT);
    session.key(VK_RETURN, u'\r');
    ASSERT_TRUE(session.runUntilIdle());
    std::vector<WPARAM> chars;
    for (const RecordedMessage& m : log())
        if (m.hwnd == hwnd && m.message == WM_CHAR)
            chars.push_back(m.wParam);
    // Only Return produces a WM_CHAR. The arrow key gives none.
    EXPECT_EQ(chars, (std::vector<WPARAM>{u'\r'}));
}

TEST_F(WindowTest, TimerGivesOneMessageHoweverLateTheLoopLooks) {
    HWND hwnd = makeTopLevel();
    ASSERT_TRUE(session.runUntilIdle());
    SetTimer(hwnd, kTimerId, 90, nullptr);
    // Jumping 1000 ms past a 90 ms timer yields one WM_TIMER, not eleven. The following 900 ms
    // then adds 900 / 90 = 10 more, for 11 in all.
    session.driver().virtualClock().setTickCount(session.now() + 1000);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(count(hwnd, WM_TIMER), 1);
    ASSERT_TRUE(session.advance(900));
    EXPECT_EQ(count(hwnd, WM_TIMER), 11);
}

} // namespace
