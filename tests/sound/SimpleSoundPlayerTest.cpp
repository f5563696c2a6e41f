#include "sound/SimpleSoundPlayer.h"
#include "audio/AudioTestSupport.h"

namespace {

constexpr DWORD kTone = 7011;
constexpr DWORD kMissing = 7099;

const bool registered = [] {
    audiotest::registerWave(kTone, audiotest::makeWave(audiotest::rampSamples(100), {8000, 18, true, false}));
    return true;
}();

using SimpleSoundPlayerTest = audiotest::RecorderTest;

TEST_F(SimpleSoundPlayerTest, PlaysTheResourceNamedByTheIdsLowWordAsASystemSound) {
    SimpleSoundPlayer player;
    EXPECT_TRUE(player.load(kTone, nullptr));
    player.play(0x10000 | kTone);
    auto sounds = played(platform::AudioPath::SystemSound);
    ASSERT_EQ(1u, sounds.size());
    EXPECT_EQ(kTone, sounds[0].soundId);
    EXPECT_EQ(8000u, sounds[0].rate);
}

TEST_F(SimpleSoundPlayerTest, ASecondSoundWhileTheFirstPlaysIsDropped) {
    SimpleSoundPlayer player;
    player.play(kTone);
    player.play(kTone);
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
