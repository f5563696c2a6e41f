// One running frame of the game screen under the headless driver: the paint copies what changed, the
// model ticks, the screen draws the redraws the model asks for and asks for the next paint. Built as
// a program of its own, because it replaces operator new to count the heap allocations per frame.

#include "data/RecordsTable.h"
#include "data/Settings.h"
#include "frame/ScreenLayout.h"
#include "game/GameModel.h"
#include "game/RedrawFlags.h"
#include "platform/drivers/HeadlessSession.h"
#include "platform/platform.h"
#include "screens/GameScreen.h"
#include "sound/SoundPlayer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<uint64_t> g_allocations{0};

} // namespace

// Counted allocations. Kept out of line: inlined, they let the compiler see malloc paired with delete,
// which it takes for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class SilentSoundPlayer : public SoundPlayer {
public:
    void play(DWORD) override {}
    BOOL load(DWORD, HINSTANCE) override { return TRUE; }
};

GameScreen* g_screen = nullptr;

LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && g_screen)
        return g_screen->onPaint(hwnd, message, wParam, lParam);
    if (message == WM_KEYDOWN && g_screen)
        return g_screen->onKeyDown(hwnd, message, wParam, lParam);
    if (message == WM_KEYDOWN && g_screen)
        return g_screen->onKeyDown(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A level-1 game running on the portrait layout with the four ghosts about; the player cannot die,
// so every frame is a running one.
struct RunningGame {
    RunningGame() {
        session.startShell();
        layout.fillPortrait();
        WNDCLASSW wc{};
        wc.lpfnWndProc = frameProc;
        wc.lpszClassName = u"GameScreenBench";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, u"GameScreenBench", u"Nomlet 2", WS_VISIBLE, 0, 0, layout.windowWidth,
                                 layout.windowHeight, nullptr, nullptr, nullptr, nullptr);
        settings.m_iImmortal = 1;
        records = std::make_unique<RecordsTable>(GetModuleHandleW(nullptr), window, &settings);
        model.init(&settings, &progress, records.get(), GetModuleHandleW(nullptr), &sound);
        screen.create(GetModuleHandleW(nullptr), window, &model, &layout);
        model.setView(&screen);
        g_screen = &screen;
        session.runUntilIdle();
        session.key(VK_LEFT);
        // Past the level-start freeze, and every picture loaded once.
        session.frames(120);
    }
    ~RunningGame() {
        g_screen = nullptr;
        model.setView(nullptr);
    }

    platform::HeadlessSession session;
    ScreenLayout layout;
    HWND window = nullptr;
    Settings settings;
    GameProgress progress;
    SilentSoundPlayer sound;
    std::unique_ptr<RecordsTable> records;
    GameModel model;
    GameScreen screen;
};

void BM_GameScreenRunningFrame(benchmark::State& state) {
    RunningGame game;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        game.session.frames(1); // one paint: the copy, one tick and its redraws
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    if (game.screen.state() != GameState::Running)
        state.SkipWithError(("the game stopped running: state " + std::to_string(int(game.screen.state())) +
                             ", lives " + std::to_string(game.progress.lives))
                                .c_str());
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    state.counters["ticks"] = double(game.screen.frameCount());
}
BENCHMARK(BM_GameScreenRunningFrame);

// The game's own share of a frame, without the window system's paint delivery: the tick with the
// redraws it asks for, then the frame rate and heartbeat request, one frame of play time apart.
void BM_GameScreenTickAndRedraws(benchmark::State& state) {
    RunningGame game;
    platform::VirtualClock& clock = game.session.driver().virtualClock();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        clock.setTickCount(clock.tickCount() + platform::HeadlessDriver::kFrameMs);
        game.model.tick(game.screen.playTime(), game.screen.requestedDirection());
        game.screen.redraw(RedrawFlags::Fps | RedrawFlags::Heartbeat, 0);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_GameScreenTickAndRedraws);

} // namespace
