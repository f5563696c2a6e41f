// Reading hostile settings files: one key line of 100,000 levels (200 KB) and 100,000 keys (4 MB).
// Both must read in time and memory in proportion to the file.

#include "registry/RegFileFormat.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kLevels = 100000;
constexpr int kKeys = 100000;

std::string deepKeyFile() {
    std::string text = "[HKEY_CURRENT_USER";
    for (int i = 0; i < kLevels; ++i)
        text += "\\a";
    return text + "]\n\"v\"=hex:01\n";
}

std::string manyKeysFile() {
    std::string text;
    for (int i = 0; i < kKeys; ++i)
        text += "[HKEY_CURRENT_USER\\Keys\\k" + std::to_string(i) + "]\n\"v\"=hex:01\n";
    return text;
}

void readFile(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        platform::RegistryData data;
        benchmark::DoNotOptimize(platform::parseRegFile(text, data));
        benchmark::DoNotOptimize(data.keys().size());
    }
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
}

void BM_RegFileDeepKey(benchmark::State& state) {
    readFile(state, deepKeyFile());
}
BENCHMARK(BM_RegFileDeepKey)->Unit(benchmark::kMillisecond);

void BM_RegFileManyKeys(benchmark::State& state) {
    readFile(state, manyKeysFile());
}
// The first read also maps the memory it fills: warmed up, the figure is the reading alone.
BENCHMARK(BM_RegFileManyKeys)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);

} // namespace
