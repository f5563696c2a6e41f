/*
 * Tests findWaveSamples, which walks a RIFF wave's chunks in memory and answers a pointer to the
 * data chunk's samples and their byte count. walk turns that pointer into an offset, so expected
 * results are plain numbers. The cases cover the game sounds' own layouts, hand-spoiled files, and
 * every file in the fuzz corpus, which is also compared with platform::parseRiffWave.
 */
#include "sound/WaveChunks.h"
#include "audio/AudioTestSupport.h"
#include "audio/RiffWave.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using audiotest::makeWave;
using audiotest::rampSamples;

struct Found {
    BOOL ok;
    size_t offset;
    DWORD bytes;
};

Found walk(const std::vector<uint8_t>& file) {
    const BYTE* samples = nullptr;
    DWORD bytes = 0;
    BOOL ok = findWaveSamples(file.data(), DWORD(file.size()), &samples, &bytes);
    // On failure the offset is reported as 0 whatever samples holds, so failed cases compare equal
    // to {FALSE, 0, 0} whatever bytes holds.
    return {ok, ok ? size_t(samples - file.data()) : 0, bytes};
}

class WaveChunkLayouts : public ::testing::TestWithParam<audiotest::GameSoundLayout> {};

TEST_P(WaveChunkLayouts, TakeExactlyTheDataChunksPayload) {
    const audiotest::GameSoundLayout& c = GetParam();
    Found found = walk(makeWave(rampSamples(c.sampleBytes), c.layout));
    EXPECT_TRUE(found.ok);
    EXPECT_EQ(c.samplesAt, found.offset);
    EXPECT_EQ(c.sampleBytes, found.bytes);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, WaveChunkLayouts, audiotest::gameSoundLayouts(), audiotest::layoutName);

// Writes length into the four bytes at at, low byte first; a file too short for the field comes
// back unchanged and the test fails.
std::vector<uint8_t> withLength(std::vector<uint8_t> file, size_t at, uint32_t length) {
    if (file.size() < at + 4) {
        ADD_FAILURE() << "no length field at " << at;
        return file;
    }
    for (int i = 0; i < 4; ++i)
        file[at + i] = uint8_t(length >> (8 * i));
    return file;
}

TEST(WaveChunks, LyingOrCutFilesLoadAsFewerSamplesOrNotAtAll) {
    auto good = makeWave(rampSamples(10));
    // Offsets in a wave built by makeWave: the format chunk's length field, the data chunk's tag
    // and its length field, with samples starting at 44.
    constexpr size_t kFormatLength = 16, kDataTag = 36, kDataLength = 40;
    auto noDataTag = good;
    noDataTag[kDataTag] = 'x';
    // Five sample bytes make an odd data chunk, and removing the last byte drops its pad byte.
    auto oddAtEnd = makeWave(rampSamples(5));
    oddAtEnd.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        Found expected;
    } cases[] = {
        {"data length past the end", withLength(good, kDataLength, 0xFFFFFFFF), {TRUE, 44, 10}},
        {"odd data chunk without its pad byte", oddAtEnd, {TRUE, 44, 5}},
        {"empty data chunk", makeWave({}), {TRUE, 44, 0}},
        {"no data chunk", noDataTag, {FALSE, 0, 0}},
        {"chunk length that would wrap round", withLength(good, kFormatLength, 0xFFFFFFFF), {FALSE, 0, 0}},
        {"chunk running past the end", withLength(good, kFormatLength, 1000), {FALSE, 0, 0}},
        {"cut inside a chunk header", std::vector<uint8_t>(good.begin(), good.begin() + 40), {FALSE, 0, 0}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), {FALSE, 0, 0}},
        {"too short for a header", std::vector<uint8_t>(good.begin(), good.begin() + 11), {FALSE, 0, 0}},
        {"not RIFF", withLength(good, 0, 0x46464952 + 1), {FALSE, 0, 0}},
    };
    for (const Case& c : cases) {
        Found found = walk(c.file);
        EXPECT_EQ(c.expected.ok, found.ok) << c.what;
        EXPECT_EQ(c.expected.offset, found.offset) << c.what;
        EXPECT_EQ(c.expected.bytes, found.bytes) << c.what;
    }
}

TEST(WaveChunks, EveryCorpusFileStaysInsideItsBytesAndAgreesWithThePlatformsWalk) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(NOMLET2_SOURCE_DIR) / "tests/fuzz/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        Found found = walk(file);
        // A successful walk must never reach past the file's last byte.
        if (found.ok) {
            EXPECT_LE(found.offset + found.bytes, file.size()) << entry.path();
        }
        platform::WaveImage wave;
        // Agreement is required only for files the platform parser accepts; files it refuses are
        // checked only for staying inside their bytes.
        if (platform::parseRiffWave(file.data(), file.size(), &wave)) {
            EXPECT_TRUE(found.ok) << entry.path();
            EXPECT_EQ(size_t(wave.samples - file.data()), found.offset) << entry.path();
            EXPECT_EQ(wave.sampleBytes, found.bytes) << entry.path();
        }
        ++files;
    }
    // Keeps an empty or missing corpus from passing with no checks.
    EXPECT_GT(files, 0);
}

} // namespace
