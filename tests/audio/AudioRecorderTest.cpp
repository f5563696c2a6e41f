// The headless recorder stands in for the sound card in every test and every scripted run.

#include "AudioTestSupport.h"

namespace {

using audiotest::RecorderTest;
using platform::AudioPath;
using platform::AudioRecorder;

class AudioRecorderTest : public RecorderTest {};

TEST_F(AudioRecorderTest, ALongRunKeepsOnlyTheLatestSounds) {
    auto stream = recorder.open(AudioPath::SystemSound, 11025);
    ASSERT_TRUE(stream);
    const uint8_t sample = 0x80;
    const uint32_t total = AudioRecorder::kKeptSounds + 10;
    for (uint32_t id = 1; id <= total; ++id)
        stream->feed(&sample, 1, id);

    const auto kept = recorder.played();
    ASSERT_EQ(kept.size(), AudioRecorder::kKeptSounds);
    EXPECT_EQ(kept.front().soundId, total - AudioRecorder::kKeptSounds + 1);
    EXPECT_EQ(kept.back().soundId, total);
}

} // namespace
