/*
 * Tests WaveOutPlayer's feeder thread through the shared state it guards with one lock: play
 * stages a pending request that the thread takes and writes to a wave-out stream.
 * WaveOutPlayerProbe reads and holds that lock, so a test can stage plays before the thread sees
 * them and wait until a write has returned. GatedOutput holds a write inside the device, so a play
 * can arrive mid-write. The tests cover a replaced request, order after a write, unknown and
 * repeated ids, no device, a clip asked for again while sounding, and deleting the player during a
 * long clip.
 */
#include "audio/AudioTestSupport.h"
#include "sound/WaveOutPlayer.h"
#include "support/HangLimit.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Reaches the player's shared state, to stage requests the way the feeder thread would find them.
class WaveOutPlayerProbe {
public:
    // The lock is recursive: the holder's own plays still go through, the feeder thread waits.
    static void holdLock() { EnterCriticalSection(&WaveOutPlayer::lock); }
    static void releaseLock() { LeaveCriticalSection(&WaveOutPlayer::lock); }

    // Reads pending under the lock, so it sees the feeder's latest change.
    static bool pending() {
        EnterCriticalSection(&WaveOutPlayer::lock);
        bool result = WaveOutPlayer::pending;
        LeaveCriticalSection(&WaveOutPlayer::lock);
        return result;
    }

    // Once the request is no longer pending, its write has returned. The limit only catches a hang.
    static bool waitUntilWritten() {
        // Polls each millisecond and gives up only after kHangLimit.
        auto deadline = std::chrono::steady_clock::now() + testsupport::kHangLimit;
        while (pending()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

namespace {

using platform::AudioPath;

// At the 11025 samples per second the long clip implies, 1103 samples last just over 100 ms, and
// advancing the clock by kShortMs passes the clip's end.
constexpr DWORD kShort = 7021; // 1103 samples: just over 100 ms
constexpr DWORD kOther = 7022;
constexpr DWORD kLong = 7023; // five seconds
constexpr DWORD kMissing = 7099;
constexpr uint32_t kShortMs = 101;

using Writes = std::vector<std::vector<uint8_t>>;

// Registered at static start, before any test; kShort and kOther differ only in rampSamples'
// second argument, so their writes can be told apart.
const bool registered = [] {
    audiotest::registerWave(kShort, audiotest::makeWave(audiotest::rampSamples(1103, 1)));
    audiotest::registerWave(kOther, audiotest::makeWave(audiotest::rampSamples(1103, 100)));
    audiotest::registerWave(kLong, audiotest::makeWave(std::vector<uint8_t>(11025 * 5, 128)));
    return true;
}();

// Holds every write inside the device until the test opens the gate, to catch the feeder mid-write.
class GatedOutput : public platform::AudioOutput {
public:
    explicit GatedOutput(platform::AudioOutput& inner) : inner_(inner) {}

    bool available() override { return inner_.available(); }

    // Wraps each stream the inner output opens, so every feed passes the gate; a failed open stays
    // nullptr.
    std::unique_ptr<platform::AudioStream> open(AudioPath path, uint32_t rate) override {
        auto stream = inner_.open(path, rate);
        return stream ? std::make_unique<Stream>(*this, std::move(stream)) : nullptr;
    }

    // After shut, the next feed waits inside the device until release.
    void shut() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

    void release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    // Returns once some feed has counted itself as held, meaning the feeder is stuck mid-write.
    void waitUntilAWriteIsHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_ > 0; });
    }

private:
    class Stream : public platform::AudioStream {
    public:
        Stream(GatedOutput& gate, std::unique_ptr<platform::AudioStream> inner)
            : gate_(gate), inner_(std::move(inner)) {}
        // Counts itself as held and wakes waitUntilAWriteIsHeld before waiting for the gate, then
        // feeds the inner stream after dropping the mutex, so the real write runs without it.
        void feed(const uint8_t* samples, size_t count, uint32_t soundId) override {
            {
                std::unique_lock lock(gate_.mutex_);
                ++gate_.held_;
                gate_.changed_.notify_all();
                gate_.changed_.wait(lock, [this] { return gate_.open_; });
                --gate_.held_;
            }
            inner_->feed(samples, count, soundId);
        }
        uint64_t consumed() override { return inner_->consumed(); }
        void discard() override { inner_->discard(); }

    private:
        GatedOutput& gate_;
        std::unique_ptr<platform::AudioStream> inner_;
    };

    platform::AudioOutput& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int held_ = 0;
};

class WaveOutPlayerTest : public audiotest::RecorderTest {
protected:
    // Loads all three registered clips, and each first load must answer true.
    std::unique_ptr<WaveOutPlayer> loadedPlayer() {
        auto player = std::make_unique<WaveOutPlayer>();
        for (DWORD id : {kShort, kOther, kLong})
            EXPECT_TRUE(player->load(id, nullptr));
        return player;
    }

    Writes writes() const {
        Writes out;
        for (auto& sound : played(AudioPath::WaveOut))
            out.push_back(sound.samples);
        return out;
    }

    // The samples kShort or kOther were registered with; any other id gets kOther's.
    std::vector<uint8_t> samplesOf(DWORD id) const {
        return id == kShort ? audiotest::rampSamples(1103, 1) : audiotest::rampSamples(1103, 100);
    }
};

TEST_F(WaveOutPlayerTest, TwoPlaysBeforeTheFeederRunsWriteOnlyTheSecond) {
    auto player = loadedPlayer();
    // With the lock held the feeder cannot take a request, so the second play replaces the first
    // while it is still pending.
    WaveOutPlayerProbe::holdLock();
    player->play(kShort);
    player->play(kOther);
    WaveOutPlayerProbe::releaseLock();
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    EXPECT_EQ(Writes{samplesOf(kOther)}, writes());
}

TEST_F(WaveOutPlayerTest, APlayDuringAWriteIsWrittenAfterIt) {
    GatedOutput gate(recorder);
    platform::setAudioOutput(&gate);
    auto player = loadedPlayer();
    gate.shut();
    player->play(kShort);
    // The feeder is now held inside its write of kShort.
    gate.waitUntilAWriteIsHeld();

    // The play runs on another thread because it waits until the held write ends, and this thread
    // must stay free to release the gate.
    std::thread other([&] { player->play(kOther); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let it wait on the lock
    gate.release();
    other.join();
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());

    EXPECT_EQ((Writes{samplesOf(kShort), samplesOf(kOther)}), writes());
    auto sounds = played(AudioPath::WaveOut);
    // The second write starts when the first clip's 1103 samples end, 100 ms later on the
    // recorder's time.
    EXPECT_EQ(sounds[0].startTime + 100, sounds[1].startTime);
    // The player goes before the gate it writes through, and only then is the recorder made the
    // output again.
    player.reset();
    platform::setAudioOutput(&recorder);
}

TEST_F(WaveOutPlayerTest, AnIdNeverLoadedPlaysNothing) {
    auto player = loadedPlayer();
    player->play(kMissing);
    // An unknown id never becomes pending, so there is no write to wait for.
    EXPECT_FALSE(WaveOutPlayerProbe::pending());
    player.reset();
    EXPECT_TRUE(recorder.played().empty());
}

TEST_F(WaveOutPlayerTest, LoadingAnIdTwiceAnswersOneThenZeroAndAMissingIdZero) {
    WaveOutPlayer player;
    EXPECT_TRUE(player.load(kShort, nullptr));
    // A second load of one id answers false, as does an id with no resource; the clip loaded once
    // still plays once.
    EXPECT_FALSE(player.load(kShort, nullptr));
    EXPECT_FALSE(player.load(kMissing, nullptr));
    player.play(kShort);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    EXPECT_EQ(1u, writes().size());
}

TEST_F(WaveOutPlayerTest, WithoutADeviceEverySoundIsSilentAndNothingIsStuck) {
    // With no device the request is still taken and cleared, so the wait ends, and no stream is
    // left open.
    recorder.setDeviceAvailable(false);
    auto player = loadedPlayer();
    player->play(kShort);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    player.reset();
    EXPECT_TRUE(recorder.played().empty());
    EXPECT_EQ(0, recorder.openStreams());
}

TEST_F(WaveOutPlayerTest, TheSameClipAskedForAgainWhileQueuedIsWrittenOnceAndPlaysAgainOnceFinished) {
    auto player = loadedPlayer();
    player->play(kShort);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    // While the first play still sounds, asking for the same clip again is taken without a new
    // write.
    player->play(kShort);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    EXPECT_EQ(1u, writes().size());

    // Moving the recorder's clock past the clip's length lets the third play write it again.
    clock.advance(kShortMs);
    player->play(kShort);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    EXPECT_EQ((Writes{samplesOf(kShort), samplesOf(kShort)}), writes());
}

TEST_F(WaveOutPlayerTest, DeletingThePlayerWhileALongClipPlaysEndsTheThreadAndClosesTheDevice) {
    SoundPlayer* player = loadedPlayer().release();
    player->play(kLong);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    EXPECT_EQ(1, recorder.openStreams());
    // Deleting through the SoundPlayer pointer must stop the thread and close its open stream.
    delete player;
    EXPECT_EQ(0, recorder.openStreams());

    // The shared state is fresh for the next player.
    auto next = loadedPlayer();
    // writes counts every write the recorder kept, so 2 is the long clip plus this one.
    next->play(kShort);
    ASSERT_TRUE(WaveOutPlayerProbe::waitUntilWritten());
    EXPECT_EQ(2u, writes().size());
}

} // namespace
