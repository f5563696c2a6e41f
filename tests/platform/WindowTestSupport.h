/*
 * A gtest fixture that registers one window class whose procedure appends every message to a
 * shared log, then lets the test's handler answer it, and otherwise falls back to DefWindowProcW.
 * The log and the handler are function-local statics, so the static recordingProc can reach them
 * without a fixture pointer. The constructor clears both before it registers the class. The
 * destructor drops the handler so that a lambda from a finished test is never called again.
 * makeTopLevel and makeChild create windows of this class, and received and count filter the log
 * by window and message.
 */
#pragma once
// A headless window system with a window class that records every message it gets; a test can take
// over any message through `handler`.

#include "platform/drivers/HeadlessSession.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// One call to recordingProc, kept with all four of its arguments as they arrived.
struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char16_t* kClassName = u"RecordingWindow";
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    // The session member is constructed before this body runs, so the class is registered within
    // the session that belongs to this test.
    WindowTest() {
        log().clear();
        handler() = nullptr;
        WNDCLASSW wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
    }
    ~WindowTest() override { handler() = nullptr; }

    static std::vector<RecordedMessage>& log() {
        static std::vector<RecordedMessage> entries;
        return entries;
    }
    static Handler& handler() {
        static Handler h;
        return h;
    }

    // The message is logged first, so even messages the handler answers appear in the log. A
    // handler that returns nullopt passes the message on to DefWindowProcW, and one that returns a
    // value ends processing with that value.
    static LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        log().push_back(RecordedMessage{hwnd, message, wParam, lParam});
        if (handler())
            if (std::optional<LRESULT> answer = handler()(hwnd, message, wParam, lParam))
                return *answer;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Width and height are taken from the rectangle, so the default {0, 0, 240, 295} gives a 240 ×
    // 295 window at the origin.
    HWND makeTopLevel(const char16_t* title = u"Main", DWORD style = WS_VISIBLE, RECT r = {0, 0, 240, 295},
                      HWND owner = nullptr) {
        return CreateWindowExW(0, kClassName, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               owner, nullptr, nullptr, nullptr);
    }

    // The id travels in the menu slot, which for a child window is its identifier.
    HWND makeChild(HWND parent, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, UINT_PTR id = 0) {
        return CreateWindowExW(0, kClassName, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               parent, reinterpret_cast<HMENU>(id), nullptr, nullptr);
    }

    // The messages a window got, in order, among those listed.
    static std::vector<UINT> received(HWND hwnd, std::initializer_list<UINT> among) {
        std::vector<UINT> out;
        for (const RecordedMessage& m : log())
            if (m.hwnd == hwnd && std::find(among.begin(), among.end(), m.message) != among.end())
                out.push_back(m.message);
        return out;
    }

    // Adds the bool of each match, so repeated deliveries of one message are all counted.
    static int count(HWND hwnd, UINT message) {
        int n = 0;
        for (const RecordedMessage& m : log())
            n += m.hwnd == hwnd && m.message == message;
        return n;
    }

    platform::HeadlessSession session;
};
