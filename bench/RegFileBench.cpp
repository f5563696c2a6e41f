// Reading hostile settings files: one key line of 100,000 levels (200 KB), 100,000 keys (4 MB), and
// two files at the size limit: one-character lines that are all left out, and keys without values.
// All must read in time and memory in proportion to the file, and the last one be written back
// within the limit.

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

std::string damagedLinesFile() {
    std::string text = "[HKEY_CURRENT_USER\\X]\n";
    while (text.size() + 2 <= platform::kMaxFileSize)
        text += "x\n";
    return text;
}

std::string emptyKeysFile() {
    std::string text;
    for (int i = 0;; ++i) {
        std::string line = "[k" + std::to_string(i) + "]\n";
        if (text.size() + line.size() > platform::kMaxFileSize)
            return text;
        text += line;
    }
}

void readFile(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        platform::RegistryData data;
        benchmark::DoNotOptimize(platform::parseRegFile(text, data).linesLeftOut);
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

void BM_RegFileDamagedLinesAtTheLimit(benchmark::State& state) {
    readFile(state, damagedLinesFile());
}
BENCHMARK(BM_RegFileDamagedLinesAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_RegFileEmptyKeysAtTheLimit(benchmark::State& state) {
    readFile(state, emptyKeysFile());
}
BENCHMARK(BM_RegFileEmptyKeysAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_RegFileEmptyKeysWrittenBack(benchmark::State& state) {
    const std::string text = emptyKeysFile();
    platform::RegistryData data;
    platform::parseRegFile(text, data);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::formatRegFileWithinLimit(data, platform::kMaxFileSize));
}
BENCHMARK(BM_RegFileEmptyKeysWrittenBack)->Unit(benchmark::kMillisecond);

} // namespace
