/*
 * Checks that waveOutWrite calls from a second thread, racing waveOutReset on the test thread
 * while the clock advances, leave the device in a state where a last reset, unpreparing every
 * header and closing all succeed, and the recorder counts no open stream.
 */
#include "AudioTestSupport.h"
#include "platform/platform.h"

#include <array>
#include <thread>

namespace {

constexpr uint32_t kRate = 11025;
constexpr int kRounds = 200;

using WaveOutThreads = audiotest::RecorderTest;

TEST_F(WaveOutThreads, WritesFromAnotherThreadWhileTheDeviceIsResetLeaveEveryHeaderAccountedFor) {
    // Mono 8-bit PCM uses one byte per block, so the byte rate equals the 11025 sample rate.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, kRate, kRate, 1, 8, 0};
    HWAVEOUT device = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
    std::vector<uint8_t> samples(100, 128);
    std::array<WAVEHDR, 4> headers{};
    for (WAVEHDR& h : headers) {
        h.lpData = reinterpret_cast<LPSTR>(samples.data());
        h.dwBufferLength = DWORD(samples.size());
        waveOutPrepareHeader(device, &h, sizeof(WAVEHDR));
    }

    // Cycles through the four headers, writing each 50 times; results go unchecked, since a header
    // still queued can be refused.
    std::thread feeder([&] {
        for (int i = 0; i < kRounds; ++i)
            waveOutWrite(device, &headers[i % headers.size()], sizeof(WAVEHDR));
    });
    for (int i = 0; i < kRounds; ++i) {
        waveOutReset(device);
        clock.advance(1);
    }
    feeder.join();

    // The last reset returns any header still queued, which unpreparing needs.
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutReset(device));
    for (WAVEHDR& h : headers)
        EXPECT_EQ(MMSYSERR_NOERROR, waveOutUnprepareHeader(device, &h, sizeof(WAVEHDR)));
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
    EXPECT_EQ(0, recorder.openStreams());
}

} // namespace
