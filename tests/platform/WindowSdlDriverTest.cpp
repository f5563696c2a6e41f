// The SDL driver under SDL's offscreen video driver: no display needed.

#include "Driver.h"
#include "platform/drivers/headless/HeadlessDriver.h"
#include "platform/drivers/sdl/Letterbox.h"
#include "platform/drivers/sdl/SdlDriver.h"
#include "platform/system.h"
#include "platform/window.h"
#include "support/HangLimit.h"
#include "window/KeyRepeat.h"
#include "window/WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

int keysSeen = 0;
int paintsSeen = 0;

LRESULT CALLBACK countingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_LEFT)
        ++keysSeen;
    if (message == WM_PAINT) {
        ++paintsSeen;
        ValidateRect(hwnd, nullptr);
        RECT heartbeat{100, 100, 105, 105};
        InvalidateRect(hwnd, &heartbeat, FALSE);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Queues a key event stamped with the host time at (SDL_PushEvent would stamp it with the time now,
// and a busy machine may let any time pass between two pushes).
void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false, Uint32 at = SDL_GetTicks()) {
    SDL_Event event{};
    event.type = type;
    event.key.timestamp = at;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0);
}

class SdlDriverTest : public ::testing::Test {
protected:
    SdlDriverTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The offscreen driver loads an EGL library whose graphics driver leaks at exit; the driver
        // draws in software and never needs it.
        setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    }
    ~SdlDriverTest() override {
        platform::windowManager().reset();
        platform::installDriver(std::make_unique<platform::HeadlessDriver>());
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_VIDEO_EGL_DRIVER");
    }

    // Installs the SDL driver and opens a visible main window of a class with that procedure; null
    // with the reason in error when either cannot be made.
    HWND openMainWindow(WNDPROC proc, LPCWSTR className, std::string* error,
                        platform::SdlDriver** sdl = nullptr) {
        auto opened = platform::SdlDriver::open(SIZE{240, 320}, error);
        if (!opened)
            return nullptr;
        if (sdl)
            *sdl = opened.get();
        platform::installDriver(std::move(opened));
        platform::windowManager().reset();
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = className;
        RegisterClassW(&wc);
        HWND main = CreateWindowExW(0, className, u"Nomlet 2", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr,
                                    nullptr, nullptr);
        if (!main)
            *error = "cannot make the main window";
        return main;
    }

    // Runs the program's loop until done holds, looking at least every few milliseconds; false when
    // it does not hold within a limit that only catches a hang.
    static bool runUntil(HWND main, const std::function<bool()>& done) {
        constexpr UINT_PTR kLookTimer = 1;
        constexpr UINT kLookMs = 10;
        SetTimer(main, kLookTimer, kLookMs, nullptr);
        const DWORD start = GetTickCount();
        MSG msg;
        while (!done() && GetTickCount() - start < testsupport::kHangMs && GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        KillTimer(main, kLookTimer);
        return done();
    }
};

TEST_F(SdlDriverTest, OpensDeliversAKeyToTheProcedureAndPresentsPacedFrames) {
    std::string error;
    platform::SdlDriver* sdl = nullptr;
    HWND main = openMainWindow(countingProc, u"SdlCounting", &error, &sdl);
    ASSERT_TRUE(main) << error;

    // Let go at once: a key held while the loop runs would repeat.
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    pushKey(SDL_KEYUP, SDLK_LEFT);

    // A window that asks for a paint in every paint gets one per display frame, not as many as the
    // processor allows. A busy machine may leave frames out, so only the least time is asserted: each
    // paint in a frame of its own puts the first and the last more than kPaints - 2 frames apart.
    constexpr int kPaints = 6;
    keysSeen = paintsSeen = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(runUntil(main, [] { return paintsSeen >= kPaints; }));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(keysSeen, 1);
    EXPECT_GE(sdl->presentCount(), 1);
    // Less the millisecond that the platform's clock may cut off each end.
    const auto frames = std::chrono::microseconds(sdl->frameMicros()) * (kPaints - 2);
    EXPECT_GT(took, frames - std::chrono::milliseconds(1));
}

struct KeyRecorder : platform::InputSink {
    void push(const platform::InputEvent& event) override {
        if (event.kind == platform::InputEvent::Kind::KeyDown)
            keys += 'D';
        if (event.kind == platform::InputEvent::Kind::KeyUp)
            keys += 'U';
    }
    std::string keys;
};

// A burst of presses of one key comes from SDL as a press and repeats, their releases merged away;
// the host's own repeats come late after the press and are left to the core, which repeats at its own
// pace under every driver.
TEST_F(SdlDriverTest, AQuickBurstIsSeparatePressesAndTheHostsOwnRepeatsAreDropped) {
    std::string error;
    auto sdl = platform::SdlDriver::open(SIZE{240, 320}, &error);
    ASSERT_TRUE(sdl) << error;
    const Uint32 start = SDL_GetTicks();
    KeyRecorder burst;
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, false, start);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, true, start + 10);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, true, start + 20);
    pushKey(SDL_KEYUP, SDLK_BACKSPACE, false, start + 30);
    sdl->poll(burst);
    EXPECT_EQ(burst.keys, "DUDUDU");

    constexpr Uint32 kHostRepeatDelayMs = 150;
    const Uint32 pressed = start + 1000;
    KeyRecorder held;
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, false, pressed);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, true, pressed + kHostRepeatDelayMs);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, true, pressed + kHostRepeatDelayMs + 30);
    pushKey(SDL_KEYUP, SDLK_BACKSPACE, false, pressed + kHostRepeatDelayMs + 40);
    sdl->poll(held);
    EXPECT_EQ(held.keys, "DU");
}

// What reached the window of a held Left, in the platform's milliseconds.
struct HeldKey {
    int fresh = 0;
    int repeats = 0;
    DWORD firstRepeatAt = 0;
    DWORD stallMs = 0; // how long the procedure takes over the press
    DWORD stallEnd = 0;
};
HeldKey heldLeft;

LRESULT CALLBACK heldKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_LEFT) {
        if (!(HIWORD(lParam) & KF_REPEAT)) {
            ++heldLeft.fresh;
            Sleep(heldLeft.stallMs);
            heldLeft.stallEnd = GetTickCount();
        } else if (heldLeft.repeats++ == 0) {
            heldLeft.firstRepeatAt = GetTickCount();
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The time a procedure takes over the press of a held key: none, or past the delay and several
// repeats, as a loop on a busy machine may run late.
class SdlHeldKeyTest : public SdlDriverTest, public testing::WithParamInterface<DWORD> {};

// A held key repeats after the delay, each time with the previous-state bit; a loop that runs late
// gets one repeat for all it missed, not a burst of them. The exact rate is the virtual clock's to
// test: here a busy machine makes any loop late, so only what holds under any load is asserted.
TEST_P(SdlHeldKeyTest, RepeatsAfterTheDelayWithThePreviousStateBitAndALateLoopGetsOneForAllItMissed) {
    using platform::KeyRepeat;
    constexpr DWORD kHeldMs = 1000;
    std::string error;
    HWND main = openMainWindow(heldKeyProc, u"SdlHeldKey", &error);
    ASSERT_TRUE(main) << error;
    heldLeft = HeldKey{};
    heldLeft.stallMs = GetParam();
    const DWORD pushed = GetTickCount();
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    const auto heldLongEnough = [pushed] {
        return heldLeft.repeats >= 1 && GetTickCount() - pushed >= kHeldMs;
    };
    ASSERT_TRUE(runUntil(main, heldLongEnough));
    const DWORD end = GetTickCount();

    EXPECT_EQ(heldLeft.fresh, 1);
    EXPECT_GE(heldLeft.firstRepeatAt - pushed, KeyRepeat::kDelayMs) << "a repeat before the delay";
    // Each repeat after the first lies on the rate's grid after the loop came back: one per period
    // from then, and one more for the part of a period at each end.
    const DWORD back = std::max(pushed + KeyRepeat::kDelayMs, heldLeft.stallEnd);
    EXPECT_LE(heldLeft.repeats, 2 + int((end - back) * KeyRepeat::kRepeatsPerSecond / 1000))
        << "a burst of the repeats the loop missed";
}

constexpr DWORD kPastTheDelay =
    platform::KeyRepeat::kDelayMs + 6 * 1000 / platform::KeyRepeat::kRepeatsPerSecond;
INSTANTIATE_TEST_SUITE_P(Stalls, SdlHeldKeyTest, testing::Values(0, kPastTheDelay),
                         [](const testing::TestParamInfo<DWORD>& stall) {
                             return stall.param ? "ProcedureTakesPastTheDelayOverThePress" : "LoopOnTime";
                         });

// The colour the window surface holds at host pixel (x, y), as 0xRRGGBB.
uint32_t windowPixel(SDL_Surface* surface, int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value,
                static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                    size_t(x) * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// The colour of one emulated pixel as the host window shows it (the middle of its scaled square).
uint32_t hostPixel(platform::SdlDriver& sdl, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl.hostWindow(), &w, &h);
    const platform::Letterbox box = platform::Letterbox::fit(sdl.screenSize(), SIZE{w, h});
    const RECT host = box.toWindow(RECT{x, y, x + 1, y + 1});
    return windowPixel(SDL_GetWindowSurface(sdl.hostWindow()), (host.left + host.right) / 2,
                       (host.top + host.bottom) / 2);
}

TEST_F(SdlDriverTest, ShowsEveryChangedRectangleOfOnePresentAndLeavesTheRestAsItWas) {
    std::string error;
    auto sdl = platform::SdlDriver::open(SIZE{240, 320}, &error);
    ASSERT_TRUE(sdl) << error;
    std::vector<uint32_t> screen(240 * 320, 0x102030);
    const platform::ScreenPixels pixels{screen.data(), 240, 320, 240};
    sdl->present(pixels, {}); // the first present shows the whole screen
    ASSERT_EQ(hostPixel(*sdl, 120, 160), 0x102030u);

    screen[5 * 240 + 7] = 0xFF0000;
    screen[300 * 240 + 230] = 0x00FF00;
    screen[160 * 240 + 120] = 0x0000FF; // changed, but outside the rectangles handed over
    const RECT changed[] = {{0, 0, 16, 16}, {224, 288, 240, 304}};
    sdl->present(pixels, changed);
    EXPECT_EQ(hostPixel(*sdl, 7, 5), 0xFF0000u);
    EXPECT_EQ(hostPixel(*sdl, 230, 300), 0x00FF00u);
    EXPECT_EQ(hostPixel(*sdl, 120, 160), 0x102030u);
}

struct KindRecorder : platform::InputSink {
    void push(const platform::InputEvent& event) override { kinds.push_back(event.kind); }
    std::vector<platform::InputEvent::Kind> kinds;
};

// A kill or Ctrl+C is the platform's to handle (it ends the program with everything saved); SDL must
// not turn it into the window's close, which asks the player first.
TEST_F(SdlDriverTest, LeavesTheTerminationSignalsAloneAndTurnsTheWindowsCloseIntoACloseRequest) {
    // A shell starting us in the background may have set SIGINT to be ignored: compare with what was there.
    constexpr int kSignals[] = {SIGTERM, SIGINT};
    sighandler_t before[2] = {};
    for (int i = 0; i < 2; ++i) {
        struct sigaction action {};
        sigaction(kSignals[i], nullptr, &action);
        before[i] = action.sa_handler;
    }
    std::string error;
    auto sdl = platform::SdlDriver::open(SIZE{240, 320}, &error);
    ASSERT_TRUE(sdl) << error;
    for (int i = 0; i < 2; ++i) {
        struct sigaction action {};
        sigaction(kSignals[i], nullptr, &action);
        EXPECT_EQ(action.sa_handler, before[i]) << "signal " << kSignals[i];
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    KindRecorder sink;
    sdl->poll(sink);
    EXPECT_EQ(sink.kinds, std::vector<platform::InputEvent::Kind>{platform::InputEvent::Kind::CloseRequest});
}

struct WheelRecorder : platform::InputSink {
    void push(const platform::InputEvent& event) override {
        if (event.kind == platform::InputEvent::Kind::Wheel)
            notches.push_back(event.wheel);
    }
    std::vector<int> notches;
};

// A host that flips the wheel for "natural" scrolling says so: the notches still count away from the
// player as positive.
TEST_F(SdlDriverTest, TheWheelGivesItsNotchesAwayFromThePlayerPositive) {
    std::string error;
    auto sdl = platform::SdlDriver::open(SIZE{240, 320}, &error);
    ASSERT_TRUE(sdl) << error;
    struct Turn {
        int y;
        uint32_t direction;
    };
    for (Turn turn :
         {Turn{-2, SDL_MOUSEWHEEL_NORMAL}, Turn{3, SDL_MOUSEWHEEL_FLIPPED}, Turn{0, SDL_MOUSEWHEEL_NORMAL}}) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = turn.y;
        wheel.wheel.direction = turn.direction;
        SDL_PushEvent(&wheel);
    }
    WheelRecorder sink;
    sdl->poll(sink);
    EXPECT_EQ(sink.notches, (std::vector<int>{-2, -3})) << "a sideways turn (no y) is no turn";
}

struct StylusRecorder : platform::InputSink {
    void push(const platform::InputEvent& event) override {
        if (event.kind == platform::InputEvent::Kind::StylusDown)
            downs.push_back(POINT{event.x, event.y});
    }
    std::vector<POINT> downs;
};

void fill(SDL_Surface* surface, uint8_t r, uint8_t g, uint8_t b) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
}

// A window manager leaves the window's old pixels on the display after a resize or when something
// covering the window goes away; the driver must repaint all of it, bars included.
TEST_F(SdlDriverTest, EveryResizeAndExposeRepaintsTheWholeWindowWithOneColourAroundThePicture) {
    constexpr SIZE kScreen{480, 240};
    constexpr uint32_t kInside = 0x3060C0, kEdge = 0xFFFF00;
    std::string error;
    auto sdl = platform::SdlDriver::open(kScreen, &error, SIZE{1280, 1024});
    ASSERT_TRUE(sdl) << error;
    SDL_Window* window = sdl->hostWindow();
    std::vector<uint32_t> screen(size_t(kScreen.cx * kScreen.cy), kInside);
    for (int x = 0; x < kScreen.cx; ++x)
        screen[size_t(x)] = screen[size_t((kScreen.cy - 1) * kScreen.cx + x)] = kEdge;
    for (int y = 0; y < kScreen.cy; ++y)
        screen[size_t(y * kScreen.cx)] = screen[size_t(y * kScreen.cx + kScreen.cx - 1)] = kEdge;
    const platform::ScreenPixels pixels{screen.data(), kScreen.cx, kScreen.cy, kScreen.cx};
    sdl->present(pixels, {});

    struct Step {
        SIZE window;
        bool expose; // the same size again, only uncovered
    };
    const Step steps[] = {{{1100, 560}, false}, {{700, 400}, false},  {{700, 400}, true},
                          {{300, 400}, false},  {{1000, 200}, false}, {{1000, 200}, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.window.cx) + "x" + std::to_string(step.window.cy) +
                     (step.expose ? " exposed" : " resized"));
        if (step.expose) {
            SDL_Event exposed{};
            exposed.type = SDL_WINDOWEVENT;
            exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
            exposed.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&exposed);
        } else {
            SDL_SetWindowSize(window, step.window.cx, step.window.cy);
        }
        // What the display still holds from before.
        fill(SDL_GetWindowSurface(window), 0xFF, 0, 0);
        KindRecorder sink;
        sdl->poll(sink);

        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_EQ(surface->w, step.window.cx);
        ASSERT_EQ(surface->h, step.window.cy);
        ASSERT_EQ(sdl->lastUpdates().size(), 1u);
        const SDL_Rect sent = sdl->lastUpdates()[0];
        EXPECT_TRUE(sent.x == 0 && sent.y == 0 && sent.w == step.window.cx && sent.h == step.window.cy)
            << "sent " << sent.x << "," << sent.y << " " << sent.w << "x" << sent.h;
        const platform::Letterbox box = platform::Letterbox::fit(kScreen, step.window);
        // Every window size here has a bar at its top left.
        const uint32_t bar = windowPixel(surface, 0, 0);
        int wrongBar = 0, wrongPicture = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const POINT p = box.toScreen(x, y);
                const uint32_t shown = windowPixel(surface, x, y);
                if (p.x < 0 || p.y < 0 || p.x >= kScreen.cx || p.y >= kScreen.cy)
                    wrongBar += shown != bar;
                else if (p.x > 1 && p.y > 1 && p.x < kScreen.cx - 2 && p.y < kScreen.cy - 2)
                    wrongPicture += shown != kInside;
            }
        }
        EXPECT_EQ(wrongBar, 0) << "window pixels around the picture not in the colour " << std::hex << bar;
        EXPECT_NE(bar, 0xFF0000u);
        EXPECT_EQ(wrongPicture, 0);
        // The picture's corners are drawn, not cut.
        EXPECT_NE(windowPixel(surface, box.offsetX, box.offsetY), bar);
        EXPECT_NE(windowPixel(surface, box.offsetX + box.width - 1, box.offsetY + box.height - 1), bar);
    }
}

// tall on an 800x600 desktop: even 1x is too high, so the screen is shrunk into the window whole.
TEST_F(SdlDriverTest, AScreenLargerThanTheDesktopOpensWholeShrunkSmoothlyAndClicksReachItsEdges) {
    constexpr SIZE kScreen{480, 640};
    constexpr int kMenuBarTop = 614;
    constexpr uint32_t kMaze = 0x000080, kMenuBar = 0x00C000;
    std::string error;
    auto sdl = platform::SdlDriver::open(kScreen, &error, SIZE{800, 600});
    ASSERT_TRUE(sdl) << error;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl->hostWindow(), &w, &h);
    EXPECT_EQ(w, 414);
    EXPECT_EQ(h, 552);

    // A band of one-pixel stripes, the maze, and the menu bar at the bottom.
    std::vector<uint32_t> screen(size_t(kScreen.cx * kScreen.cy), kMaze);
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < kScreen.cx; x += 2)
            screen[size_t(y * kScreen.cx + x)] = 0xFFFFFF;
    for (int y = 100; y < 200; ++y)
        for (int x = 1; x < kScreen.cx; x += 2)
            screen[size_t(y * kScreen.cx + x)] = 0x000000;
    for (int y = kMenuBarTop; y < kScreen.cy; ++y)
        for (int x = 0; x < kScreen.cx; ++x)
            screen[size_t(y * kScreen.cx + x)] = kMenuBar;
    const platform::ScreenPixels pixels{screen.data(), kScreen.cx, kScreen.cy, kScreen.cx};
    sdl->present(pixels, {});

    SDL_Surface* surface = SDL_GetWindowSurface(sdl->hostWindow());
    ASSERT_EQ(surface->w, 414);
    ASSERT_EQ(surface->h, 552);
    for (int x = 0; x < surface->w; ++x) {
        ASSERT_EQ(windowPixel(surface, x, surface->h - 1), kMenuBar) << "bottom row, column " << x;
        ASSERT_EQ(windowPixel(surface, x, 0), kMaze) << "top row, column " << x;
    }
    // Averaged, not picked: no window pixel of the stripes is pure white or pure black, and on the
    // whole they come out mid grey.
    const platform::Letterbox box = platform::Letterbox::fit(kScreen, SIZE{w, h});
    const RECT stripes = box.toWindow(RECT{0, 101, kScreen.cx, 199});
    int pure = 0, count = 0;
    double greySum = 0;
    for (int y = stripes.top; y < stripes.bottom; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t shown = windowPixel(surface, x, y);
            pure += shown == 0xFFFFFF || shown == 0;
            greySum += double(shown & 0xFF);
            ++count;
        }
    }
    EXPECT_EQ(pure, 0);
    EXPECT_NEAR(greySum / count, 127.5, 16.0);

    StylusRecorder sink;
    const POINT clicks[] = {{0, 0}, {413, 551}, {207, 540}};
    for (const POINT& click : clicks) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = click.x;
            event.button.y = click.y;
            SDL_PushEvent(&event);
        }
    }
    sdl->poll(sink);
    ASSERT_EQ(sink.downs.size(), 3u);
    EXPECT_EQ(sink.downs[0].x, 0);
    EXPECT_EQ(sink.downs[0].y, 0);
    EXPECT_EQ(sink.downs[1].x, kScreen.cx - 1);
    EXPECT_EQ(sink.downs[1].y, kScreen.cy - 1);
    EXPECT_GE(sink.downs[2].y, kMenuBarTop) << "a click on the menu bar lands on it";
}

} // namespace
