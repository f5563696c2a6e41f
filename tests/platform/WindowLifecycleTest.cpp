// Classes, creation, destruction and handles.

#include "WindowTestSupport.h"

namespace {

// Distinct values whose addresses serve as creation parameters, so the test can tell which pointer
// the record carries.
constexpr int kMarkerA = 1;
constexpr int kMarkerB = 2;

TEST_F(WindowTest, RegisteringAnExistingClassFailsQuietlyAndKeepsTheFirst) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"recordingwindow"; // any case names the same class
    // The name differs from the already registered kClassName only in case, so registration
    // returns 0. GetClassInfoW then still reports recordingProc.
    EXPECT_EQ(RegisterClassW(&wc), 0);
    WNDCLASSW found{};
    ASSERT_TRUE(GetClassInfoW(nullptr, kClassName, &found));
    EXPECT_EQ(found.lpfnWndProc, &recordingProc);
}

TEST_F(WindowTest, AClassIsUnregisteredOnlyOnceItHasNoWindowAndItsNameCanBeTakenAgain) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ShortLived";
    ATOM first = RegisterClassW(&wc);
    ASSERT_NE(first, 0);
    HWND window = CreateWindowExW(0, u"ShortLived", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(window));

    // While a window of the class exists, unregistering fails and sets ERROR_CLASS_HAS_WINDOWS.
    // Once the window is destroyed, the call succeeds even under a differently cased name.
    EXPECT_FALSE(UnregisterClassW(u"ShortLived", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(u"shortlived", nullptr));
    WNDCLASSW found{};
    EXPECT_FALSE(GetClassInfoW(nullptr, u"ShortLived", &found));
    // A second unregister finds nothing and reports ERROR_CLASS_DOES_NOT_EXIST instead of
    // succeeding again.
    EXPECT_FALSE(UnregisterClassW(u"ShortLived", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));

    wc.lpfnWndProc = recordingProc;
    ATOM second = RegisterClassW(&wc);
    EXPECT_NE(second, 0);
    // Registering the same name again yields a new atom, so the atom of the removed class never
    // names the new one.
    EXPECT_NE(second, first);
    ASSERT_TRUE(GetClassInfoW(nullptr, u"ShortLived", &found));
    EXPECT_EQ(found.lpfnWndProc, &recordingProc);
    EXPECT_TRUE(UnregisterClassW(u"ShortLived", nullptr));
}

TEST_F(WindowTest, TheSystemsOwnClassesCannotBeUnregistered) {
    // Unregistering a system class fails, and the class can still be looked up afterwards.
    EXPECT_FALSE(UnregisterClassW(u"BUTTON", nullptr));
    WNDCLASSW button{};
    EXPECT_TRUE(GetClassInfoW(nullptr, u"BUTTON", &button));
}

TEST_F(WindowTest, SystemButtonClassCanBeLookedUpAndDerivedFrom) {
    WNDCLASSW button{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"BUTTON", &button));
    ASSERT_NE(button.lpfnWndProc, nullptr);
    // The value is static so that the capture-free lambda below, which must convert to a plain
    // WNDPROC, can still reach the system procedure.
    static WNDPROC systemProc = button.lpfnWndProc;
    button.lpszClassName = u"DERIVED_BUTTON";
    button.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return CallWindowProcW(systemProc, h, m, w, l);
    };
    RegisterClassW(&button);
    HWND main = makeTopLevel();
    HWND derived = CreateWindowExW(0, u"DERIVED_BUTTON", u"", WS_CHILD | WS_VISIBLE | 1, 30, 105, 180, 30,
                                   main, nullptr, nullptr, nullptr);
    EXPECT_TRUE(IsWindow(derived));
    EXPECT_EQ(GetParent(derived), main);
}

TEST_F(WindowTest, CreationRecordReachesTheProcedureInsideTheCallAndKeepsItsChanges) {
    int first = kMarkerA, second = kMarkerB;
    std::vector<UINT> order;
    bool sawOwnChange = false;
    HWND duringCreate = nullptr;
    // The same record goes to WM_NCCREATE and then to WM_CREATE. A change to lpCreateParams made
    // in the first (from &first to &second) must be visible in the second.
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        auto* record = reinterpret_cast<CREATESTRUCTW*>(l);
        // Once duringCreate is set, the child made inside WM_CREATE runs its own creation messages
        // through this same handler, and they must be ignored here.
        if (duringCreate) // the child made below
            return std::nullopt;
        if (m == WM_NCCREATE) {
            order.push_back(m);
            EXPECT_EQ(record->lpCreateParams, &first);
            record->lpCreateParams = &second;
        }
        if (m == WM_CREATE) {
            order.push_back(m);
            sawOwnChange = record->lpCreateParams == &second;
            EXPECT_TRUE(IsWindow(h));
            EXPECT_EQ(record->x, 5);
            EXPECT_EQ(record->cy, 40);
            EXPECT_EQ(std::u16string(record->lpszName), u"Title");
            duringCreate = h;
            // Windows made inside WM_CREATE can already hang below this one.
            EXPECT_TRUE(makeChild(h, RECT{0, 0, 1, 1}));
            return 0;
        }
        return std::nullopt;
    };
    HWND hwnd =
        CreateWindowExW(0, kClassName, u"Title", WS_VISIBLE, 5, 6, 30, 40, nullptr, nullptr, nullptr, &first);
    EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_TRUE(sawOwnChange);
    // CreateWindowExW returns the same handle the procedure already saw during WM_CREATE.
    EXPECT_EQ(duringCreate, hwnd);
}

TEST_F(WindowTest, RefusedCreationAnswersNullAndLeavesNoWindow) {
    HWND seen = nullptr;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE) {
            seen = h;
            // Answering -1 to WM_CREATE refuses the creation. The handle seen inside must then be
            // invalid, and no window of the class may remain.
            return -1;
        }
        return std::nullopt;
    };
    EXPECT_EQ(makeTopLevel(), nullptr);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(FindWindowW(kClassName, nullptr), nullptr);
}

TEST_F(WindowTest, UnknownClassAndChildWithoutParentFail) {
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A child with no parent is refused just like an unknown class.
    EXPECT_EQ(makeChild(nullptr, RECT{0, 0, 1, 1}), nullptr);
}

TEST_F(WindowTest, WindowHandlesAreAboveTheCommandIdRangeWithTheLowWordZero) {
    HWND hwnd = makeTopLevel();
    auto value = reinterpret_cast<uintptr_t>(hwnd);
    // Every handle is at least 0x10000 with a zero low word, so no handle can equal a 16-bit
    // command id.
    EXPECT_GE(value, 0x10000u);
    EXPECT_EQ(value & 0xFFFF, 0u);
}

TEST_F(WindowTest, DestroyingTellsTheWindowBeforeItsChildrenAndTheirOwnedWindows) {
    HWND main = makeTopLevel();
    HWND child = makeChild(main, RECT{0, 0, 10, 10});
    HWND grandChild = makeChild(child, RECT{0, 0, 5, 5});
    HWND owned = makeTopLevel(u"Dialog", WS_VISIBLE, RECT{20, 20, 100, 100}, main);
    log().clear();
    EXPECT_TRUE(DestroyWindow(main));
    std::vector<HWND> destroyed;
    for (const RecordedMessage& m : log())
        if (m.message == WM_DESTROY)
            destroyed.push_back(m.hwnd);
    // The owned dialog goes first. After it come the main window, then its child, then the
    // grandchild, so a parent hears WM_DESTROY before the windows below it.
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, main, child, grandChild}));
    for (HWND h : {main, child, grandChild, owned})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, DestroyingStopsTimersAndDropsQueuedMessages) {
    HWND main = makeTopLevel();
    HWND ticker = makeChild(main, RECT{35, 270, 205, 282});
    SetTimer(ticker, 12346, 90, nullptr);
    PostMessageW(ticker, WM_USER, 0, 0);
    PostMessageW(main, WM_USER + 1, 0, 0);
    // Destroying the ticker must cancel its 90 ms timer and its posted WM_USER. The message posted
    // to main must still arrive once.
    EXPECT_TRUE(DestroyWindow(ticker));
    log().clear();
    ASSERT_TRUE(session.advance(1000));
    EXPECT_EQ(count(ticker, WM_TIMER), 0);
    EXPECT_EQ(count(ticker, WM_USER), 0);
    EXPECT_EQ(count(main, WM_USER + 1), 1);
    // KillTimer fails because destruction already removed the timer.
    EXPECT_FALSE(KillTimer(ticker, 12346));
}

TEST_F(WindowTest, StaleHandlesFailQuietlyEverywhere) {
    HWND stale = makeTopLevel();
    DestroyWindow(stale);
    // Whether or not the new window reuses the old slot, a destroyed handle must never compare
    // equal to a live one.
    HWND reused = makeTopLevel(u"Other"); // may take the same slot, never the same handle
    EXPECT_NE(reused, stale);
    RECT r;
    WCHAR text[8];
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_FALSE(MoveWindow(stale, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(GetClientRect(stale, &r));
    EXPECT_FALSE(GetWindowRect(stale, &r));
    EXPECT_FALSE(SetWindowTextW(stale, u"x"));
    EXPECT_EQ(GetWindowTextW(stale, text, 8), 0);
    EXPECT_EQ(SendMessageW(stale, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(stale, WM_USER, 0, 0));
    EXPECT_EQ(SetTimer(stale, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(stale, 1));
    EXPECT_FALSE(InvalidateRect(stale, nullptr, TRUE));
    EXPECT_FALSE(UpdateWindow(stale));
    EXPECT_EQ(GetWindowLongW(stale, GWL_STYLE), 0);
    EXPECT_FALSE(EnableWindow(stale, FALSE));
    EXPECT_EQ(SetFocus(stale), nullptr);
    EXPECT_FALSE(SetForegroundWindow(stale));
    EXPECT_FALSE(DestroyWindow(nullptr));
    // "Other" has 5 characters. This shows the live window was not disturbed by the calls made
    // with the stale handle.
    EXPECT_EQ(GetWindowTextLengthW(reused), 5);
}

TEST_F(WindowTest, SentMessageRunsInsideTheHandlerThatSendsIt) {
    HWND frame = makeTopLevel();
    HWND button = makeChild(frame, RECT{30, 105, 210, 135});
    int depth = 0, deepest = 0;
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_COMMAND)
            return std::nullopt;
        ++depth;
        deepest = std::max(deepest, depth);
        LRESULT answer = 10 + static_cast<LRESULT>(w);
        // The frame routes the command to the button, which sends its own command back to the frame.
        if (h == frame && w == 1)
            answer = SendMessageW(button, WM_COMMAND, 2, 0);
        else if (h == button)
            answer = SendMessageW(frame, WM_COMMAND, 0, reinterpret_cast<LPARAM>(button)) + 100;
        --depth;
        return answer;
    };
    // Trace: the frame gets 1 and sends 2 to the button. The button sends 0 back to the frame,
    // which answers 10 + 0 = 10. The button returns 10 + 100 = 110, and the frame passes it on.
    // That makes three handlers nested at the deepest point.
    EXPECT_EQ(SendMessageW(frame, WM_COMMAND, 1, 0), 110);
    EXPECT_EQ(deepest, 3);
}

TEST_F(WindowTest, WindowTextIsCutToTheBufferWithATerminator) {
    HWND hwnd = makeTopLevel(u"Enter your name");
    WCHAR buffer[10];
    // A 10-unit buffer holds 9 characters plus the terminator, so "Enter your name" comes back as
    // "Enter you" with length 9.
    EXPECT_EQ(GetWindowTextW(hwnd, buffer, 10), 9);
    EXPECT_EQ(std::u16string(buffer), u"Enter you");
    EXPECT_TRUE(SetWindowTextW(hwnd, u"Nomlet 2"));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 8);
    EXPECT_EQ(FindWindowW(kClassName, u"Nomlet 2"), hwnd);
    EXPECT_EQ(FindWindowW(kClassName, u"Other"), nullptr);
}

TEST_F(WindowTest, StylesAndIdsReadBackAndChangeAtRunTime) {
    HWND main = makeTopLevel();
    HWND child = makeChild(main, RECT{0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | 1, 62122);
    EXPECT_EQ(GetWindowLongW(child, GWL_ID), 62122);
    LONG style = GetWindowLongW(child, GWL_STYLE);
    EXPECT_EQ(style, static_cast<LONG>(WS_CHILD | WS_VISIBLE | 1));
    SetWindowLongW(child, GWL_STYLE, style | 0xB);
    // Only the low four bits are checked: after OR-ing 0xB into a style whose low bits were 1,
    // they read exactly 0xB.
    EXPECT_EQ(GetWindowLongW(child, GWL_STYLE) & 0xF, 0xB);
    SetWindowLongW(main, GWL_EXSTYLE, static_cast<LONG>(WS_EX_CAPTIONOKBTN));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_CAPTIONOKBTN));
}

TEST_F(WindowTest, CaptionAndFrameShrinkTheClientArea) {
    HWND plain = makeTopLevel(u"Plain", WS_VISIBLE, RECT{0, 0, 240, 295});
    HWND captioned = makeTopLevel(u"Tall", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 246, 320});
    RECT client;
    GetClientRect(plain, &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 295);
    GetClientRect(captioned, &client);
    EXPECT_EQ(client.right, 240);
    // The caption takes 26 and the frame 3 on each side, so 246 - 6 = 240 wide and 320 - 26 - 6 =
    // 288 high. The plain window keeps its full size.
    EXPECT_EQ(client.bottom, 320 - 26 - 2 * 3);
    POINT origin{0, 0};
    ClientToScreen(captioned, &origin);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 3 + 26);
}

TEST_F(WindowTest, ChildPositionsAreRelativeToTheParentsClientArea) {
    HWND dialog = makeTopLevel(u"Dialog", WS_VISIBLE | WS_CAPTION, RECT{36, 100, 204, 220});
    HWND control = makeChild(dialog, RECT{0, 0, 1, 1});
    MoveWindow(control, 5, 5, 155, 42, TRUE);
    RECT r;
    GetWindowRect(control, &r);
    // The child's screen position adds the dialog's origin, its 3-pixel frame and, vertically, the
    // 26-pixel caption: x = 44 and y = 134.
    EXPECT_EQ(r.left, 36 + 3 + 5);
    EXPECT_EQ(r.top, 100 + 3 + 26 + 5);
    EXPECT_EQ(r.right - r.left, 155);
}

} // namespace
