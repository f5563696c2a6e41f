// Block transfer speed beside memcpy, and the transparent copy beside a plain copy of the same size.

#include "platform/platform.h"
#include "toolkit/DrawTransparent.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The view size in pixels; at four bytes per pixel one copy moves 240 × 295 × 4 = 283,200 bytes,
// the figure that both the memcpy and BitBlt benchmarks report.
constexpr int kViewWidth = 240;
constexpr int kViewHeight = 295;
// Sprite side in pixels: the sprite benchmarks copy one 16 × 16 block to (40, 40), well inside the
// 240 × 295 view.
constexpr int kSprite = 16;

// A memory DC with its own colour bitmap, for the length of a benchmark.
struct ColourDC {
    // The bitmap is selected at construction, and the previous object is put back before the
    // bitmap is deleted, because GDI will not delete a bitmap still selected into a DC.
    ColourDC(int width, int height)
        : dc(CreateCompatibleDC(nullptr)), bitmap(CreateBitmap(width, height, 1, 32, nullptr)),
          previous(SelectObject(dc, bitmap)) {}
    ~ColourDC() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// ClobberMemory after each copy keeps the compiler from dropping or merging the repeated memcpy
// calls.
void MemcpyOfAView(benchmark::State& state) {
    const size_t bytes = size_t(kViewWidth) * kViewHeight * sizeof(uint32_t);
    std::vector<uint8_t> source(bytes, 1), dest(bytes);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), bytes);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(MemcpyOfAView);

void BitBltCopyOfAView(benchmark::State& state) {
    ColourDC source(kViewWidth, kViewHeight), dest(kViewWidth, kViewHeight);
    for (auto _ : state) {
        BitBlt(dest.dc, 0, 0, kViewWidth, kViewHeight, source.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kViewWidth * kViewHeight *
                            int64_t(sizeof(uint32_t)));
}
BENCHMARK(BitBltCopyOfAView);

void BitBltCopyOfASprite(benchmark::State& state) {
    ColourDC source(kSprite, kSprite), dest(kViewWidth, kViewHeight);
    for (auto _ : state) {
        BitBlt(dest.dc, 40, 40, kSprite, kSprite, source.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BitBltCopyOfASprite);

// Same size, source and place as the plain sprite copy above, so the two times differ only by the
// transparent drawing.
void TransparentCopyOfASprite(benchmark::State& state) {
    ColourDC source(kSprite, kSprite), dest(kViewWidth, kViewHeight);
    for (auto _ : state) {
        drawTransparent(dest.dc, source.dc, 40, 40, kSprite, kSprite, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TransparentCopyOfASprite);

} // namespace
