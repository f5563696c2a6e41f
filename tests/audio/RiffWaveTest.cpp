/*
 * Parses images built by makeWave: each game sound layout must give its format and the exact
 * offset and length of its data chunk, overlong or unpadded data is taken within the image, and
 * damaged headers are refused. Offsets follow makeWave's order: the RIFF header fills 0 to 11, the
 * format chunk's length sits at 16, and with a 16-byte format the data tag is at 36 and its length
 * at 40.
 */
#include "audio/RiffWave.h"
#include "AudioTestSupport.h"

namespace {

using audiotest::makeWave;
using audiotest::rampSamples;

class RiffWaveLayouts : public ::testing::TestWithParam<audiotest::GameSoundLayout> {};

TEST_P(RiffWaveLayouts, FindTheFormatAndExactlyTheDataChunksSamples) {
    const audiotest::GameSoundLayout& c = GetParam();
    auto image = makeWave(rampSamples(c.sampleBytes), c.layout);
    platform::WaveImage wave;
    ASSERT_TRUE(platform::parseRiffWave(image.data(), image.size(), &wave));
    EXPECT_EQ(c.layout.rate, wave.sampleRate);
    EXPECT_EQ(1, wave.channels);
    EXPECT_EQ(8, wave.bitsPerSample);
    // Samples start at 44 after a 16-byte format, 46 after an 18-byte one, and 58 when an 8-byte
    // fact chunk also comes before the data.
    EXPECT_EQ(c.samplesAt, size_t(wave.samples - image.data()));
    EXPECT_EQ(c.sampleBytes, wave.sampleBytes);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, RiffWaveLayouts, audiotest::gameSoundLayouts(), audiotest::layoutName);

TEST(RiffWave, ADataLengthPastTheEndIsCutAtTheEnd) {
    auto image = makeWave(rampSamples(100));
    // The length now reads 65535, far past the 100 bytes left, and the parser keeps only what the
    // image holds.
    image[40] = 0xFF; // the data chunk's length
    image[41] = 0xFF;
    platform::WaveImage wave;
    ASSERT_TRUE(platform::parseRiffWave(image.data(), image.size(), &wave));
    EXPECT_EQ(100u, wave.sampleBytes);
}

TEST(RiffWave, AnOddDataChunkWithoutItsPadByteAtTheEndIsWhole) {
    auto image = makeWave(rampSamples(5));
    image.pop_back(); // the pad byte
    platform::WaveImage wave;
    ASSERT_TRUE(platform::parseRiffWave(image.data(), image.size(), &wave));
    EXPECT_EQ(5u, wave.sampleBytes);
}

TEST(RiffWave, BrokenImagesAreRefused) {
    auto good = makeWave(rampSamples(10));
    auto noData = good;
    noData[36] = 'x';
    auto notRiff = good;
    notRiff[0] = 'X';
    auto notWave = good;
    notWave[8] = 'X';
    auto shortFormat = good;
    // A length of 8 is shorter than the 16 bytes of PCM format fields.
    shortFormat[16] = 8;
    // Cut at 30, the image ends inside the format chunk's fields.
    auto formatPastEnd = std::vector<uint8_t>(good.begin(), good.begin() + 30);
    auto hugeChunk = good;
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;
    auto headerOnly = std::vector<uint8_t>(good.begin(), good.begin() + 12);
    auto dataBeforeFormat = makeWave(rampSamples(10));
    // Overwriting the "fmt " tag at 12 puts a data chunk where the format has to come first.
    std::copy_n("data", 4, dataBeforeFormat.begin() + 12);

    for (const auto* image : {&noData, &notRiff, &notWave, &shortFormat, &formatPastEnd, &hugeChunk,
                              &headerOnly, &dataBeforeFormat}) {
        platform::WaveImage wave;
        EXPECT_FALSE(platform::parseRiffWave(image->data(), image->size(), &wave));
    }
    platform::WaveImage wave;
    EXPECT_FALSE(platform::parseRiffWave(nullptr, 100, &wave));
    // Eleven bytes cannot hold the 12-byte RIFF and WAVE header.
    EXPECT_FALSE(platform::parseRiffWave(good.data(), 11, &wave));
}

TEST(RiffWave, TheClaimedSizeComesFromTheHeader) {
    auto image = makeWave(rampSamples(10));
    // The RIFF length field plus the 8 bytes of tag and length before it gives the full image
    // size; a wrong tag gives 0.
    EXPECT_EQ(image.size(), platform::riffWaveClaimedSize(image.data()));
    image[0] = 'X';
    EXPECT_EQ(0u, platform::riffWaveClaimedSize(image.data()));
}

} // namespace
