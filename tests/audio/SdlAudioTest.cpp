/*
 * Runs the waveOut and PlaySoundW calls over the SDL output with SDL_AUDIODRIVER set to the dummy
 * driver, which drains samples in real time, so tests poll with short sleeps until a clip ends and
 * give up at the hang limit. Fixture tests skip when SDL offers no dummy driver. The remaining
 * tests name a missing or host driver and check that the output then reports no device, fails
 * without waiting, and writes a single line of its own to stderr.
 */
#include "AudioTestSupport.h"
#include "platform/drivers/sdl/SdlAudioOutput.h"
#include "platform/platform.h"
#include "support/HangLimit.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr uint32_t kRate = 11025;
// Only catches a hang: a clip of a tenth of a second plays in real time.
constexpr auto kPatience = testsupport::kHangLimit;

// SDL's dummy driver consumes samples in real time without a sound card, as under CI.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAudioOutput(&output);
        if (!output.available())
            GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    void TearDown() override { platform::setAudioOutput(nullptr); }

    // Declared before output, so members built in declaration order set the variable before the
    // output is constructed.
    testsupport::ScopedVariable dummyDriver{"SDL_AUDIODRIVER", "dummy"};
    platform::SdlAudioOutput output;
};

TEST_F(SdlAudio, AWrittenClipIsPlayedThroughAndComesBackDone) {
    EXPECT_EQ(1u, waveOutGetNumDevs());
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, kRate, kRate, 1, 8, 0};
    HWAVEOUT device = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
    // kRate / 10 is 1102 samples, about a tenth of a second at 11025 per second.
    auto samples = audiotest::rampSamples(kRate / 10);
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = static_cast<DWORD>(samples.size());
    waveOutPrepareHeader(device, &header, sizeof(header));
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutWrite(device, &header, sizeof(header)));

    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Unprepare answers WAVERR_STILLPLAYING until the driver has drained the clip; the deadline
    // only ends the loop if it never does.
    while (waveOutUnprepareHeader(device, &header, sizeof(header)) == WAVERR_STILLPLAYING &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // A successful unprepare clears the prepared flag, leaving only WHDR_DONE.
    EXPECT_EQ(DWORD(WHDR_DONE), header.dwFlags);
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
}

TEST_F(SdlAudio, ASystemSoundFromMemoryIsTakenAndTheNextOneFollowsOnceItHasPlayed) {
    auto image = audiotest::makeWave(audiotest::rampSamples(800), {8000, 16, false, false});
    auto asMemory = [&] {
        return PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr,
                          SND_MEMORY | SND_ASYNC | SND_NOWAIT);
    };
    ASSERT_TRUE(asMemory());
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // With SND_NOWAIT each retry fails while the 100 ms clip still sounds, so the first success
    // means it has played through; reaching the deadline would mean it never ended.
    while (!asMemory() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
}

TEST(SdlAudioWithoutAHostDevice, HasNoDevicesAndStaysSilentWithoutWaiting) {
    // An unknown driver name leaves SDL with no device at all.
    testsupport::ScopedVariable noDriver("SDL_AUDIODRIVER", "no-such-driver");
    platform::SdlAudioOutput output;
    platform::setAudioOutput(&output);
    EXPECT_EQ(0u, waveOutGetNumDevs());
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, kRate, kRate, 1, 8, 0};
    HWAVEOUT device = nullptr;
    EXPECT_EQ(MMSYSERR_NODRIVER, waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
    auto image = audiotest::makeWave(audiotest::rampSamples(10));
    EXPECT_FALSE(PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, SND_MEMORY | SND_ASYNC));
    // No fixture here, so the output is removed by hand before it goes out of scope.
    platform::setAudioOutput(nullptr);
}

struct HostAudioCase {
    const char* name;
    const char* sdlDriver;
};

void PrintTo(const HostAudioCase& c, std::ostream* os) {
    *os << c.sdlDriver;
}

// Without a sound card ALSA writes a page of its own errors; an unknown driver fails without a word.
class SdlAudioWithoutAHostDeviceSays : public ::testing::TestWithParam<HostAudioCase> {};

TEST_P(SdlAudioWithoutAHostDeviceSays, OneLineOnceAndNothingOfTheSoundLibrarysOwn) {
    testsupport::ScopedVariable audioDriver("SDL_AUDIODRIVER", GetParam().sdlDriver);
    platform::SdlAudioOutput output;
    testsupport::ScopedProgramName name;
    ::testing::internal::CaptureStderr();
    // Availability is asked twice and open once, yet a single line is expected, so the notice may
    // be written only once per output.
    bool available = output.available();
    output.available();
    EXPECT_EQ(nullptr, output.open(platform::AudioPath::WaveOut, kRate));
    // The capture is collected before any skip, so a host with sound does not leave stderr
    // captured.
    std::string said = ::testing::internal::GetCapturedStderr();
    if (available)
        GTEST_SKIP() << "this host has a sound device";
    // rfind from position 0 matches only at the start, so this checks the text opens with the
    // notice.
    EXPECT_EQ(0u, said.rfind("nomlet2: no sound device", 0)) << said;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_TRUE(said.ends_with("; playing without sound\n")) << said;
}

INSTANTIATE_TEST_SUITE_P(HostAudio, SdlAudioWithoutAHostDeviceSays,
                         ::testing::Values(HostAudioCase{"Alsa", "alsa"},
                                           HostAudioCase{"UnknownDriver", "no-such-driver"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
