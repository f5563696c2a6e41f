/*
 * Checks the waveOut calls against the recorder on the virtual clock: writes to one device queue
 * and play back to back, a header becomes done only once the clock passes its last sample, and
 * reset, close and bad handles or arguments give set codes. The fixture opens an 11025 Hz 8-bit
 * mono device in SetUp and resets then closes it in TearDown. Buffers live in a deque owned by the
 * fixture, so their headers outlive each test body. Parameterised cases cover which formats and
 * arguments waveOutOpen accepts.
 */
#include "AudioTestSupport.h"
#include "platform/platform.h"

#include <deque>

using audiotest::RecorderTest;
using platform::AudioPath;

namespace {

constexpr uint32_t kRate = 11025;
// At 11025 samples per second, 1103 samples take just over 100 ms.
constexpr uint32_t kClipSamples = 1103;
// 1103 / 11025 is about 100.04 ms, so the clip counts as finished only once 101 ms have passed.
constexpr uint32_t kClipMs = 101;

// One byte per mono 8-bit sample, so block align is 1 and the byte rate equals the sample rate.
WAVEFORMATEX pcm8(uint32_t rate = kRate) {
    return {WAVE_FORMAT_PCM, 1, rate, rate, 1, 8, 0};
}

struct Buffer {
    // The ramp starts at first, so buffers written in one test can be told apart in what was
    // recorded.
    explicit Buffer(uint8_t first, size_t count = kClipSamples)
        : samples(audiotest::rampSamples(count, first)) {
        header.lpData = reinterpret_cast<LPSTR>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(samples.size());
    }
    std::vector<uint8_t> samples;
    WAVEHDR header{};
};

class WaveOut : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        WAVEFORMATEX format = pcm8();
        ASSERT_EQ(MMSYSERR_NOERROR, waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
    }
    void TearDown() override {
        // Reset comes first because close is refused while buffers are still queued.
        waveOutReset(device);
        waveOutClose(device);
        RecorderTest::TearDown();
    }

    // Only the write's code comes back; the prepare result is dropped.
    MMRESULT prepareAndWrite(Buffer& b) {
        waveOutPrepareHeader(device, &b.header, sizeof(WAVEHDR));
        return waveOutWrite(device, &b.header, sizeof(WAVEHDR));
    }

    // Headers stay with the fixture, so the device can still hand them back in TearDown.
    Buffer& buffer(uint8_t first) { return buffers_.emplace_back(first); }

    HWAVEOUT device = nullptr;

private:
    // A deque keeps the references handed out by buffer valid as more are added, where a growing
    // vector could move them.
    std::deque<Buffer> buffers_;
};

TEST_F(WaveOut, WritesPlayOneAfterAnotherInWriteOrderAndNothingIsMixed) {
    Buffer& first = buffer(1);
    Buffer& second = buffer(101);
    Buffer& third = buffer(201);
    ASSERT_EQ(MMSYSERR_NOERROR, prepareAndWrite(first));
    clock.advance(30);
    ASSERT_EQ(MMSYSERR_NOERROR, prepareAndWrite(second));
    ASSERT_EQ(MMSYSERR_NOERROR, prepareAndWrite(third));

    auto sounds = played(AudioPath::WaveOut);
    ASSERT_EQ(3u, sounds.size());
    EXPECT_EQ(first.samples, sounds[0].samples);
    EXPECT_EQ(second.samples, sounds[1].samples);
    EXPECT_EQ(third.samples, sounds[2].samples);
    // The second write comes 30 ms in, yet each clip starts 100 ms after the one before, so queued
    // clips follow on rather than start when written.
    EXPECT_EQ(sounds[0].startTime + 100, sounds[1].startTime);
    EXPECT_EQ(sounds[1].startTime + 100, sounds[2].startTime);
}

TEST_F(WaveOut, AHeaderIsDoneOnlyOnceItsLastSampleHasPlayed) {
    Buffer& clip = buffer(1);
    prepareAndWrite(clip);
    // A written header is prepared and queued but not yet done.
    EXPECT_EQ(DWORD(WHDR_PREPARED | WHDR_INQUEUE), clip.header.dwFlags);

    // At 99 ms the clip's last sample has not yet played.
    clock.advance(kClipMs - 2);
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutUnprepareHeader(device, &clip.header, sizeof(WAVEHDR)));
    clock.advance(2);
    // Unprepare clears the prepared flag, leaving only WHDR_DONE.
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutUnprepareHeader(device, &clip.header, sizeof(WAVEHDR)));
    EXPECT_EQ(DWORD(WHDR_DONE), clip.header.dwFlags);
}

TEST_F(WaveOut, AHeaderWrittenAgainWhileQueuedIsRefusedAndTheQueueKeepsItsOrder) {
    Buffer& first = buffer(1);
    Buffer& second = buffer(101);
    prepareAndWrite(first);
    prepareAndWrite(second);

    // A header already in the queue is refused and nothing more is recorded.
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutWrite(device, &first.header, sizeof(WAVEHDR)));
    EXPECT_EQ(2u, played(AudioPath::WaveOut).size());

    clock.advance(kClipMs);
    // At 101 ms the first clip is done while the second, queued behind it, runs until about 202
    // ms.
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutUnprepareHeader(device, &second.header, sizeof(WAVEHDR)));
    EXPECT_EQ(DWORD(WHDR_PREPARED | WHDR_DONE), first.header.dwFlags);
    clock.advance(kClipMs);
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutUnprepareHeader(device, &second.header, sizeof(WAVEHDR)));
}

TEST_F(WaveOut, AFinishedHeaderCanBeWrittenAgain) {
    Buffer& clip = buffer(1);
    prepareAndWrite(clip);
    clock.advance(kClipMs);
    // The header is still prepared from the first write, so it can go straight back into the
    // queue.
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutWrite(device, &clip.header, sizeof(WAVEHDR)));
    EXPECT_EQ(2u, played(AudioPath::WaveOut).size());
}

TEST_F(WaveOut, AnUnpreparedHeaderIsRefused) {
    Buffer& clip = buffer(1);
    EXPECT_EQ(WAVERR_UNPREPARED, waveOutWrite(device, &clip.header, sizeof(WAVEHDR)));
    EXPECT_TRUE(played(AudioPath::WaveOut).empty());
}

TEST_F(WaveOut, ResetHandsBackEveryQueuedHeaderDoneAndCutsTheSound) {
    Buffer& first = buffer(1);
    Buffer& second = buffer(101);
    prepareAndWrite(first);
    prepareAndWrite(second);
    clock.advance(10);

    // Reset comes at 10 ms, long before either clip would end.
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutReset(device));
    for (Buffer* b : {&first, &second}) {
        EXPECT_EQ(DWORD(WHDR_PREPARED | WHDR_DONE), b->header.dwFlags);
        EXPECT_EQ(MMSYSERR_NOERROR, waveOutUnprepareHeader(device, &b->header, sizeof(WAVEHDR)));
    }
    // The next write sounds at once, not behind what was cut.
    Buffer& third = buffer(201);
    prepareAndWrite(third);
    EXPECT_EQ(clock.tickCount(), played(AudioPath::WaveOut).back().startTime);
}

TEST_F(WaveOut, CloseIsRefusedWhileBuffersAreQueuedAndSucceedsOnceTheyAreDone) {
    Buffer& clip = buffer(1);
    prepareAndWrite(clip);
    // Close is refused while the clip is queued and accepted once the clock passes its end.
    EXPECT_EQ(WAVERR_STILLPLAYING, waveOutClose(device));
    clock.advance(kClipMs);
    EXPECT_EQ(MMSYSERR_NOERROR, waveOutClose(device));
    // The handle is now stale.
    EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutWrite(device, &clip.header, sizeof(WAVEHDR)));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutClose(device));
}

TEST_F(WaveOut, EveryCallFailsQuietlyOnANullOrForeignDevice) {
    Buffer& clip = buffer(1);
    // Null, and a handle value the device never issued.
    for (HWAVEOUT bad : {HWAVEOUT(nullptr), reinterpret_cast<HWAVEOUT>(uintptr_t(0x12340000))}) {
        EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutPrepareHeader(bad, &clip.header, sizeof(WAVEHDR)));
        EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutWrite(bad, &clip.header, sizeof(WAVEHDR)));
        EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutUnprepareHeader(bad, &clip.header, sizeof(WAVEHDR)));
        EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutReset(bad));
        EXPECT_EQ(MMSYSERR_INVALHANDLE, waveOutClose(bad));
    }
    // None of the refused calls touched the header's flags.
    EXPECT_EQ(0u, clip.header.dwFlags);
}

TEST_F(WaveOut, BadHeaderArgumentsAreRefused) {
    Buffer& clip = buffer(1);
    EXPECT_EQ(MMSYSERR_INVALPARAM, waveOutPrepareHeader(device, nullptr, sizeof(WAVEHDR)));
    EXPECT_EQ(MMSYSERR_INVALPARAM, waveOutPrepareHeader(device, &clip.header, sizeof(WAVEHDR) - 1));
    clip.header.lpData = nullptr;
    // The code seen is the write's, which refuses the header for its null data pointer.
    EXPECT_EQ(MMSYSERR_INVALPARAM, prepareAndWrite(clip));
}

struct OpenCase {
    const char* name;
    UINT deviceId;
    WAVEFORMATEX format;
    DWORD flags;
    MMRESULT expected;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveOutOpen : public RecorderTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(WaveOutOpen, AnswersAsTheFormatAndArgumentsAllow) {
    const OpenCase& c = GetParam();
    // The handle starts non-null so the test can see a failed open set it to null.
    HWAVEOUT device = reinterpret_cast<HWAVEOUT>(uintptr_t(1));
    EXPECT_EQ(c.expected, waveOutOpen(&device, c.deviceId, &c.format, 0, 0, c.flags));
    EXPECT_EQ(c.expected == MMSYSERR_NOERROR, device != nullptr);
    // After a failed open this closes a null handle, which is only refused.
    waveOutClose(device);
}

// Stereo and 16-bit cases keep a matching block align and byte rate, so the channel count or
// sample size alone causes the refusal; only CALLBACK_NULL is accepted as flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveOutOpen,
    ::testing::Values(
        OpenCase{"DeviceZero", 0, pcm8(), CALLBACK_NULL, MMSYSERR_NOERROR},
        OpenCase{"OwnRate", WAVE_MAPPER, pcm8(8000), CALLBACK_NULL, MMSYSERR_NOERROR},
        OpenCase{"SecondDevice", 1, pcm8(), CALLBACK_NULL, MMSYSERR_BADDEVICEID},
        OpenCase{
            "Stereo", 0, {WAVE_FORMAT_PCM, 2, kRate, kRate * 2, 2, 8, 0}, CALLBACK_NULL, WAVERR_BADFORMAT},
        OpenCase{"SixteenBit",
                 0,
                 {WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16, 0},
                 CALLBACK_NULL,
                 WAVERR_BADFORMAT},
        OpenCase{"NotPcm", 0, {3, 1, kRate, kRate, 1, 8, 0}, CALLBACK_NULL, WAVERR_BADFORMAT},
        OpenCase{"ZeroRate", 0, pcm8(0), CALLBACK_NULL, WAVERR_BADFORMAT},
        OpenCase{"Callback", 0, pcm8(), 0x00030000, MMSYSERR_INVALFLAG}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RecorderTest, WithoutAHostDeviceThereAreNoDevicesAndOpeningFailsQuietly) {
    // With no device the count drops to zero, open sets the handle to null, and a null out-pointer
    // is a parameter error.
    recorder.setDeviceAvailable(false);
    EXPECT_EQ(0u, waveOutGetNumDevs());
    WAVEFORMATEX format = pcm8();
    HWAVEOUT device = reinterpret_cast<HWAVEOUT>(uintptr_t(1));
    EXPECT_EQ(MMSYSERR_NODRIVER, waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(nullptr, device);
    EXPECT_EQ(MMSYSERR_INVALPARAM, waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL));
}

TEST_F(RecorderTest, WithAHostDeviceThereIsOneDevice) {
    EXPECT_EQ(1u, waveOutGetNumDevs());
}

} // namespace
