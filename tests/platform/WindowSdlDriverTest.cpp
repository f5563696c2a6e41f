// The SDL driver under SDL's offscreen video driver: no display needed.

#include "Driver.h"
#include "platform/drivers/headless/HeadlessDriver.h"
#include "platform/drivers/sdl/Letterbox.h"
#include "platform/drivers/sdl/SdlDriver.h"
#include "platform/window.h"
#include "window/WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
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
};

TEST_F(SdlDriverTest, OpensDeliversAKeyToTheProcedureAndPresentsPacedFrames) {
    std::string error;
    auto opened = platform::SdlDriver::open(SIZE{240, 320}, &error);
    ASSERT_TRUE(opened) << error;
    platform::SdlDriver* sdl = opened.get();
    platform::installDriver(std::move(opened));
    platform::windowManager().reset();

    WNDCLASSW wc{};
    wc.lpfnWndProc = countingProc;
    wc.lpszClassName = u"SdlCounting";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"SdlCounting", u"Nomlet 2", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(main);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&key);

    // Run the loop for a fixed stretch of host time: a window that asks for a paint in every paint
    // gets one per display frame, not as many as the processor allows.
    constexpr uint32_t kRunMs = 200;
    keysSeen = paintsSeen = 0;
    SetTimer(main, 1, kRunMs, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(keysSeen, 1);
    EXPECT_GE(sdl->presentCount(), 1);
    uint32_t frameMs = sdl->frameMicros() / 1000;
    EXPECT_LE(paintsSeen, static_cast<int>(kRunMs / frameMs) + 2);
    EXPECT_GE(paintsSeen, 2);
}

// The colour of one emulated pixel as the host window shows it (the middle of its scaled square).
uint32_t hostPixel(platform::SdlDriver& sdl, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.hostWindow());
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl.hostWindow(), &w, &h);
    const platform::Letterbox box = platform::Letterbox::fit(SIZE{240, 320}, SIZE{w, h});
    const RECT host = box.toWindow(RECT{x, y, x + 1, y + 1});
    const int hx = (host.left + host.right) / 2, hy = (host.top + host.bottom) / 2;
    uint32_t value = 0;
    std::memcpy(&value,
                static_cast<uint8_t*>(surface->pixels) + size_t(hy) * size_t(surface->pitch) +
                    size_t(hx) * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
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

TEST(Letterbox, ScalesByWholeFactorsCentredAndMapsPointsBack) {
    platform::Letterbox box = platform::Letterbox::fit(SIZE{240, 320}, SIZE{800, 700});
    EXPECT_EQ(box.factor, 2);
    EXPECT_EQ(box.offsetX, (800 - 480) / 2);
    EXPECT_EQ(box.offsetY, (700 - 640) / 2);
    POINT p = box.toScreen(box.offsetX + 21, box.offsetY + 41);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_LT(box.toScreen(box.offsetX - 1, 0).x, 0) << "the bar left of the screen is not its first column";
    EXPECT_EQ(platform::Letterbox::fit(SIZE{240, 320}, SIZE{100, 100}).factor, 1);
}

TEST(Letterbox, TheWindowStartsAtTheLargestWholeFactorThatFitsTheUsableDesktop) {
    struct Case {
        const char* device;
        SIZE screen;
        SIZE usable;
        int scale;
        SIZE window;
    };
    const Case cases[] = {
        {"portrait", {240, 320}, {1280, 1024}, 3, {720, 960}},
        {"landscape", {480, 240}, {1280, 1024}, 2, {960, 480}},
        {"tall", {480, 640}, {1280, 1024}, 1, {480, 640}},
        {"portrait", {240, 320}, {1920, 1050}, 3, {720, 960}},
        // Exactly three screens high leaves no room for the title bar.
        {"portrait", {240, 320}, {1280, 960}, 2, {480, 640}},
        // A desktop lower than the screen itself: the window is cut to the desktop.
        {"portrait", {240, 320}, {300, 300}, 1, {240, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " on " + std::to_string(c.usable.cx) + "x" +
                     std::to_string(c.usable.cy));
        EXPECT_EQ(platform::Letterbox::startScale(c.screen, c.usable), c.scale);
        const SIZE window = platform::Letterbox::startWindow(c.screen, c.usable);
        EXPECT_EQ(window.cx, c.window.cx);
        EXPECT_EQ(window.cy, c.window.cy);
    }
}

} // namespace
