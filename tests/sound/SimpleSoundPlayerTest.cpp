/*
 * Checks that SimpleSoundPlayer plays a wave resource as a system sound through the recorder,
 * using only the low word of the id given to play. It also checks that load answers true for any
 * id and that a play while one is still sounding is dropped.
 */
#include "sound/SimpleSoundPlayer.h"
#include "audio/AudioTestSupport.h"

namespace {

constexpr DWORD kDot = 5001; // 218 samples at 8000 per second
constexpr DWORD kMissing = 7099;

using SimpleSoundPlayerTest = audiotest::RecorderTest;

TEST_F(SimpleSoundPlayerTest, PlaysTheResourceNamedByTheIdsLowWordAsASystemSound) {
    SimpleSoundPlayer player;
    EXPECT_TRUE(player.load(kDot, nullptr));
    // The high word 1 is ignored, so the recorded sound is 5001's.
    player.play(0x10000 | kDot);
    auto sounds = played(platform::AudioPath::SystemSound);
    ASSERT_EQ(1u, sounds.size());
    EXPECT_EQ(kDot, sounds[0].soundId);
    EXPECT_EQ(8000u, sounds[0].rate);
    EXPECT_EQ(218u, sounds[0].samples.size());
}

TEST_F(SimpleSoundPlayerTest, ASecondSoundWhileTheFirstPlaysIsDropped) {
    SimpleSoundPlayer player;
    player.play(kDot);
    player.play(kDot);
    EXPECT_EQ(1u, recorder.played().size());
}

TEST_F(SimpleSoundPlayerTest, LoadAnswersOneWhateverTheIdAndAMissingIdPlaysNothing) {
    SoundPlayer* player = new SimpleSoundPlayer;
    EXPECT_TRUE(player->load(kMissing, nullptr));
    player->play(kMissing);
    EXPECT_TRUE(recorder.played().empty());
    delete player;
}

} // namespace
