/*
 * Each test feeds 8-bit unsigned samples into mixer streams at a source rate, renders a fixed
 * number of signed 16-bit host frames, and compares them value by value.
 */
#include "audio/Mixer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::Mixer;

std::vector<int16_t> render(Mixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames);
    mixer.render(out.data(), frames);
    return out;
}

TEST(Mixer, SilenceWhenNothingIsQueued) {
    Mixer mixer(44100);
    auto stream = mixer.open(11025);
    for (int16_t v : render(mixer, 64))
        EXPECT_EQ(0, v);
}

TEST(Mixer, UnsignedSamplesBecomeSignedAroundTheMiddle) {
    Mixer mixer(8000);
    auto stream = mixer.open(8000);
    const uint8_t samples[] = {128, 255, 0};
    stream->feed(samples, 3, 0);
    // A sample s becomes (s - 128) * 256, so 128 gives 0, 255 gives 127 * 256 and 0 gives -128 *
    // 256; the fourth frame finds the stream empty and is silent.
    EXPECT_EQ((std::vector<int16_t>{0, 127 * 256, -128 * 256, 0}), render(mixer, 4));
    EXPECT_EQ(3u, stream->consumed());
}

TEST(Mixer, ALowerRateIsStretchedAndInterpolatedBetweenSamples) {
    Mixer mixer(16000);
    auto stream = mixer.open(8000);
    const uint8_t samples[] = {128, 138};
    stream->feed(samples, 2, 0);
    // At half the host rate each sample spans two frames: 0, then halfway to 10 * 256, then 10 *
    // 256 held because no sample follows, then silence.
    EXPECT_EQ((std::vector<int16_t>{0, 5 * 256, 10 * 256, 10 * 256, 0}), render(mixer, 5));
    EXPECT_EQ(2u, stream->consumed());
}

TEST(Mixer, ConsumedCountsWhatTheHostHasTakenAtTheStreamsOwnRate) {
    Mixer mixer(44100);
    auto stream = mixer.open(11025);
    std::vector<uint8_t> samples(1000, 128);
    stream->feed(samples.data(), samples.size(), 0);
    render(mixer, 400); // 100 of the stream's samples
    EXPECT_EQ(100u, stream->consumed());
    // Discarding drops the 900 unplayed samples but counts them as taken, so consumed reaches all
    // 1000.
    stream->discard();
    EXPECT_EQ(1000u, stream->consumed());
}

TEST(Mixer, TwoStreamsAreAddedAndClipped) {
    Mixer mixer(8000);
    auto a = mixer.open(8000);
    auto b = mixer.open(8000);
    const uint8_t loud[] = {255, 148};
    const uint8_t other[] = {255, 138};
    a->feed(loud, 2, 0);
    b->feed(other, 2, 0);
    // 255 plus 255 gives 254 * 256, over INT16_MAX, so it is clipped; 148 and 138 add to 20 * 256
    // plus 10 * 256.
    EXPECT_EQ((std::vector<int16_t>{INT16_MAX, 30 * 256}), render(mixer, 2));
}

TEST(Mixer, AClosedStreamNoLongerSounds) {
    Mixer mixer(8000);
    auto stream = mixer.open(8000);
    const uint8_t samples[] = {255, 255};
    stream->feed(samples, 2, 0);
    // Releasing the handle takes the stream out of the mix although its samples were still queued.
    stream.reset();
    EXPECT_EQ((std::vector<int16_t>{0, 0}), render(mixer, 2));
}

} // namespace
