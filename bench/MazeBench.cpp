// Loading a level picture and shaping its walls, for all 22 levels: the work of every level start.

#include "game/MazeGrid.h"

#include <benchmark/benchmark.h>

static void LoadAndShapeAllLevels(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (auto _ : state) {
        for (int picture = 500; picture <= 521; ++picture) {
            HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(picture));
            HGDIOBJ old = SelectObject(dc, bitmap);
            MazeGrid grid;
            grid.loadFromBitmap(dc);
            benchmark::DoNotOptimize(grid.dotsLeft);
            SelectObject(dc, old);
            DeleteObject(bitmap);
        }
    }
    DeleteDC(dc);
}
BENCHMARK(LoadAndShapeAllLevels)->Unit(benchmark::kMicrosecond);
