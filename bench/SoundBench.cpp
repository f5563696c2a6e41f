// How long a play request keeps the window thread, and what the feeder thread costs while all is quiet.
// Both players play into the headless recorder, so the host's audio plays no part.

#include "audio/AudioOutput.h"
#include "platform/drivers/headless/AudioRecorder.h"
#include "platform/platform.h"
#include "sound/SimpleSoundPlayer.h"
#include "sound/WaveOutPlayer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

constexpr DWORD kDot = 5001;
constexpr auto kSilence = std::chrono::seconds(2);

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename Player> void playRequest(benchmark::State& state) {
    platform::AudioRecorder recorder;
    platform::setAudioOutput(&recorder);
    {
        Player player;
        player.load(kDot, nullptr);
        for (auto _ : state)
            player.play(kDot);
    }
    platform::setAudioOutput(nullptr);
}

void BM_WaveOutPlayerPlayRequest(benchmark::State& state) {
    playRequest<WaveOutPlayer>(state);
}
void BM_SimpleSoundPlayerPlayRequest(benchmark::State& state) {
    playRequest<SimpleSoundPlayer>(state);
}

// The feeder thread must sleep, not poll: the whole process's CPU time over two seconds of silence.
void BM_IdleFeederCpuOverTwoSecondsOfSilence(benchmark::State& state) {
    platform::AudioRecorder recorder;
    platform::setAudioOutput(&recorder);
    {
        WaveOutPlayer player;
        player.load(kDot, nullptr);
        for (auto _ : state) {
            double before = processCpuSeconds();
            std::this_thread::sleep_for(kSilence);
            state.counters["cpu_ms"] = (processCpuSeconds() - before) * 1000;
        }
    }
    platform::setAudioOutput(nullptr);
}

} // namespace

BENCHMARK(BM_WaveOutPlayerPlayRequest);
BENCHMARK(BM_SimpleSoundPlayerPlayRequest);
BENCHMARK(BM_IdleFeederCpuOverTwoSecondsOfSilence)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
