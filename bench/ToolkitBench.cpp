// The toolkit's costs that a screen pays: building a bitmap font when the screen is made, and one
// step of the ticker, which runs on its timer while the main menu waits.

#include "platform/drivers/HeadlessSession.h"
#include "platform/platform.h"
#include "toolkit/ColorBitmapFont.h"
#include "toolkit/HintBox.h"

#include <benchmark/benchmark.h>

namespace {

constexpr COLORREF kText = RGB(255, 255, 255);
constexpr COLORREF kBackground = RGB(0, 0, 128);
constexpr int kFontHeight = 14;

void BM_BitmapFontBuild(benchmark::State& state) {
    platform::HeadlessSession session;
    ColorBitmapFont font;
    for (auto _ : state)
        benchmark::DoNotOptimize(font.build(u"Tahoma", kFontHeight, kText, kBackground, FW_BOLD, 0, 0, 0));
    state.SetItemsProcessed(state.iterations() * BitmapFont::kGlyphCount);
}
BENCHMARK(BM_BitmapFontBuild)->Unit(benchmark::kMicrosecond);

// One timer tick that moves the page: the offset changes and the box repaints at once, copying the
// page into its buffer and the buffer to the window.
void BM_TickerScrollStep(benchmark::State& state) {
    platform::HeadlessSession session;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TickerBenchMain";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"TickerBenchMain", u"Main", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr,
                                nullptr, nullptr);
    ColorBitmapFont font;
    font.build(u"Tahoma", kFontHeight, kText, kBackground, FW_BOLD, 0, 0, 0);
    {
        HintBox box;
        box.create(GetModuleHandleW(nullptr), main, 35, 120, 170, 40, &font, kBackground);
        // A page delay of 1 ms: nearly every tick is a move of the scroll.
        box.setText(u"Welcome to\nNomlet 2!", 1, HintBoxMode::ScrollLeft, HintBox::kRepeatForever,
                    HintBoxAlign::Centre);
        box.addPage(u"Tap the screen to start", HintBoxAlign::Centre);
        session.runUntilIdle();
        platform::VirtualClock& clock = session.driver().virtualClock();
        for (auto _ : state) {
            clock.advance(HintBox::kScrollDelayMs);
            box.onTimer();
        }
        DestroyWindow(box.handle());
    }
    DestroyWindow(main);
}
BENCHMARK(BM_TickerScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace
