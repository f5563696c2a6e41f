/*
 * Drives PlaySoundW against the recorder on the virtual clock, with three WAVE resources
 * registered once: a low-rate clip, a higher-rate clip and a copy made unusable by a stereo
 * channel count. Tests read back what the recorder kept on the system-sound path and move the
 * clock to decide whether an earlier sound is still playing.
 */
#include "AudioTestSupport.h"
#include "platform/platform.h"

using audiotest::RecorderTest;
using platform::AudioPath;

namespace {

constexpr DWORD kGameFlags = SND_RESOURCE | SND_ASYNC | SND_NOWAIT;
constexpr uint32_t kLowPitch = 7201;  // 800 samples at 8000 per second: 100 ms
constexpr uint32_t kHighPitch = 7202; // 1103 samples at 11025 per second: just over 100 ms
constexpr uint32_t kStereo = 7203;
constexpr uint32_t kMissing = 7299;

// Runs during static initialisation, so the resources exist before any test asks for them by id.
const bool registered = [] {
    audiotest::registerWave(kLowPitch, audiotest::makeWave(audiotest::rampSamples(800, 1), {8000, 18, true}));
    audiotest::registerWave(kHighPitch, audiotest::makeWave(audiotest::rampSamples(1103, 50), {}));
    auto stereo = audiotest::makeWave(audiotest::rampSamples(100), {});
    stereo[22] = 2; // the channel count of the format chunk
    audiotest::registerWave(kStereo, stereo);
    return true;
}();

BOOL play(uint32_t id, DWORD flags = kGameFlags) {
    return PlaySoundW(MAKEINTRESOURCEW(id), nullptr, flags);
}

using PlaySound = RecorderTest;

TEST_F(PlaySound, TheGamesFlagsAddUpAsTheGameStatesThem) {
    EXPECT_EQ(0x42005u, kGameFlags);
}

TEST_F(PlaySound, AResourcePlaysItsOwnSamplesAtItsOwnRate) {
    EXPECT_TRUE(play(kLowPitch));
    auto sounds = played(AudioPath::SystemSound);
    ASSERT_EQ(1u, sounds.size());
    EXPECT_EQ(kLowPitch, sounds[0].soundId);
    EXPECT_EQ(8000u, sounds[0].rate);
    EXPECT_EQ(audiotest::rampSamples(800, 1), sounds[0].samples);
    EXPECT_TRUE(played(AudioPath::WaveOut).empty());
}

TEST_F(PlaySound, ASoundStillPlayingIsNotCutAndTheNewOneIsDropped) {
    play(kLowPitch);
    // The 800-sample clip lasts 100 ms, so at 90 ms it still plays and SND_NOWAIT makes the new
    // one fail; at 100 ms it has ended.
    clock.advance(90);
    EXPECT_FALSE(play(kHighPitch));
    ASSERT_EQ(1u, played(AudioPath::SystemSound).size());

    clock.advance(10);
    EXPECT_TRUE(play(kHighPitch));
    auto sounds = played(AudioPath::SystemSound);
    ASSERT_EQ(2u, sounds.size());
    EXPECT_EQ(kHighPitch, sounds[1].soundId);
    EXPECT_EQ(11025u, sounds[1].rate);
}

TEST_F(PlaySound, WithoutNoWaitTheNewSoundCutsTheOldOne) {
    play(kLowPitch);
    clock.advance(10);
    // Without SND_NOWAIT the new sound starts at once, its start time the current tick rather than
    // the old clip's end.
    EXPECT_TRUE(play(kHighPitch, SND_RESOURCE | SND_ASYNC));
    EXPECT_EQ(clock.tickCount(), played(AudioPath::SystemSound).back().startTime);
}

TEST_F(PlaySound, PurgeStopsTheSoundSoTheNextOnePlays) {
    play(kLowPitch);
    // A null sound with no flags stops the playing one, so the same clip is accepted again without
    // moving the clock.
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_TRUE(play(kLowPitch));
    EXPECT_EQ(2u, played(AudioPath::SystemSound).size());
}

TEST_F(PlaySound, NothingPlaysForAMissingIdAnUnusableFormatOrANamedSound) {
    EXPECT_FALSE(play(kMissing));
    EXPECT_FALSE(play(kStereo));
    // Named sounds are refused with the resource flags and as a plain file name alike.
    EXPECT_FALSE(PlaySoundW(u"dot", nullptr, kGameFlags));
    EXPECT_FALSE(PlaySoundW(u"dot.wav", nullptr, SND_ASYNC));
    EXPECT_TRUE(recorder.played().empty());
}

TEST_F(PlaySound, AnImageInMemoryPlaysWithinItsOwnLength) {
    auto image = audiotest::makeWave(audiotest::rampSamples(10), {});
    // With SND_MEMORY the pointer is read as a whole RIFF image, and the ten samples of its data
    // chunk are what gets played.
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_EQ(audiotest::rampSamples(10), played(AudioPath::SystemSound).at(0).samples);
}

TEST_F(PlaySound, WithoutAHostDeviceNothingPlaysAndNothingIsStuck) {
    // Once the device is back the next call plays, so the failed call left no sound marked as
    // playing.
    recorder.setDeviceAvailable(false);
    EXPECT_FALSE(play(kLowPitch));
    recorder.setDeviceAvailable(true);
    EXPECT_TRUE(play(kLowPitch));
}

} // namespace
