// The rules of play over a whole level: five actors, 16 ms ticks, as the game screen drives them.

#include "data/Settings.h"
#include "game/GameModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kFrame = 16;
// Three minutes of play per level run.
constexpr int kTicksPerRun = 3 * 60 * 1000 / kFrame;
// The player's request changes every second, round the four ways.
constexpr int kTicksPerRequest = 64;
constexpr Direction kRequests[] = {Direction::Left, Direction::Up, Direction::Right, Direction::Down};

} // namespace

static void TickWholeLevel(benchmark::State& state) {
    Settings settings;
    // The player cannot die, so every run plays the full three minutes of the level.
    settings.m_iImmortal = 1;
    settings.soundEffects = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        srand15(1);
        GameProgress progress;
        GameModel model;
        model.init(&settings, &progress, nullptr, GetModuleHandleW(nullptr), nullptr);
        state.ResumeTiming();
        uint32_t now = 0;
        for (int i = 0; i < kTicksPerRun && !model.levelOver; ++i) {
            now += kFrame;
            model.tick(now, kRequests[(i / kTicksPerRequest) % 4]);
            ++ticks;
        }
        benchmark::DoNotOptimize(progress.score);
    }
    state.SetItemsProcessed(ticks);
}
BENCHMARK(TickWholeLevel)->Unit(benchmark::kMillisecond);
