#pragma once
// What the sound tests share: a clock that only the test moves, the recorder installed as the host's
// audio, and RIFF WAVE images built to order.

#include "ResourceStore.h"
#include "VirtualClock.h"
#include "audio/AudioOutput.h"
#include "platform/drivers/headless/AudioRecorder.h"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace audiotest {

// Every sound test runs against the recorder on a virtual clock.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setClock(&clock);
        platform::setAudioOutput(&recorder);
    }
    void TearDown() override {
        platform::setAudioOutput(nullptr);
        platform::setClock(nullptr);
    }

    std::vector<platform::PlayedSound> played(platform::AudioPath path) const {
        std::vector<platform::PlayedSound> out;
        for (auto& sound : recorder.played())
            if (sound.path == path)
                out.push_back(sound);
        return out;
    }

    platform::VirtualClock clock;
    platform::AudioRecorder recorder;
};

struct WaveLayout {
    uint32_t rate = 11025;
    uint32_t formatBytes = 16; // 16, or 18 with the extra-size field
    bool factChunk = false;
    bool listChunk = false; // a LIST chunk after the data
};

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& payload) {
    out.insert(out.end(), tag, tag + 4);
    put32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() & 1)
        out.push_back(0);
}

// The six layouts the game's sounds come in, for any walk over RIFF chunks.
struct GameSoundLayout {
    const char* name;
    WaveLayout layout;
    size_t sampleBytes;
    size_t samplesAt;
};

inline void PrintTo(const GameSoundLayout& c, std::ostream* os) {
    *os << c.name;
}

inline std::string layoutName(const ::testing::TestParamInfo<GameSoundLayout>& info) {
    return info.param.name;
}

inline auto gameSoundLayouts() {
    return ::testing::Values(GameSoundLayout{"Dot", {8000, 18, true, false}, 218, 58},
                             GameSoundLayout{"Energizer", {11025, 16, false, true}, 4544, 44},
                             GameSoundLayout{"Bonus", {11025, 18, false, false}, 2415, 46},
                             GameSoundLayout{"Caught", {11025, 16, false, false}, 9646, 44},
                             GameSoundLayout{"GhostEaten", {11025, 16, false, true}, 6928, 44},
                             GameSoundLayout{"ExtraLife", {11025, 16, false, true}, 4836, 44});
}

// Samples count up from first, so a test can tell which bytes were taken.
inline std::vector<uint8_t> rampSamples(size_t count, uint8_t first = 1) {
    std::vector<uint8_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<uint8_t>(first + i);
    return samples;
}

// An 8-bit mono PCM file laid out as asked.
inline std::vector<uint8_t> makeWave(const std::vector<uint8_t>& samples, WaveLayout layout = {}) {
    std::vector<uint8_t> format;
    put16(format, 1);
    put16(format, 1);
    put32(format, layout.rate);
    put32(format, layout.rate);
    put16(format, 1);
    put16(format, 8);
    if (layout.formatBytes == 18)
        put16(format, 0);
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    putChunk(body, "fmt ", format);
    if (layout.factChunk) {
        std::vector<uint8_t> fact;
        put32(fact, static_cast<uint32_t>(samples.size()));
        putChunk(body, "fact", fact);
    }
    putChunk(body, "data", samples);
    if (layout.listChunk)
        putChunk(body, "LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 't', 'o', 'n', 0});
    std::vector<uint8_t> file{'R', 'I', 'F', 'F'};
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Adds a "WAVE" resource for the rest of the run.
inline void registerWave(uint32_t id, std::vector<uint8_t> image) {
    static std::deque<std::vector<uint8_t>> images;
    static std::deque<platform::ResourceEntry> entries;
    images.push_back(std::move(image));
    entries.push_back({0, u"WAVE", id, images.back().data(), static_cast<uint32_t>(images.back().size())});
    platform::registerResources(&entries.back(), 1);
}

} // namespace audiotest
