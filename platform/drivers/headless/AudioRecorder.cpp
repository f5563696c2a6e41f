/*
 * Stands in for an audio device: nothing is played, but each feed records a PlayedSound with the
 * tick it would start at. Each stream keeps an anchor, a sample position and the tick it was
 * reached. From the anchor it works its play head out of the elapsed milliseconds, capped at what
 * was fed. The recorder counts open streams and keeps the latest kKeptSounds sounds under its
 * mutex. Each stream guards its own position with a mutex of its own.
 */
#include "AudioRecorder.h"

#include "Clock.h"

namespace platform {
namespace {

constexpr uint64_t kMsPerSecond = 1000;

} // namespace

// Plays at its rate from the moment samples arrive while idle; the play head is worked out from the
// clock whenever asked.
class AudioRecorder::Stream : public AudioStream {
public:
    Stream(AudioRecorder& recorder, AudioPath path, uint32_t rate)
        : recorder_(recorder), path_(path), rate_(rate) {
        std::lock_guard lock(recorder_.mutex_);
        ++recorder_.openStreams_;
    }

    ~Stream() override {
        std::lock_guard lock(recorder_.mutex_);
        --recorder_.openStreams_;
    }

    void feed(const uint8_t* samples, size_t count, uint32_t soundId) override {
        std::lock_guard lock(mutex_);
        uint32_t now = clock().tickCount();
        // A stream that has played everything fed is idle, so it re-anchors at the current tick
        // and the new samples start now rather than in the past.
        if (playedAt(now) == fed_) {
            anchorPosition_ = fed_;
            anchorTime_ = now;
        }
        // Example: at rate 8000, 8000 samples fed at tick 0 and more fed at tick 500 start at 0 +
        // 8000 * 1000 / 8000 = tick 1000.
        uint32_t start = anchorTime_ + static_cast<uint32_t>((fed_ - anchorPosition_) * kMsPerSecond / rate_);
        fed_ += count;
        recorder_.record({path_, start, soundId, rate_, std::vector<uint8_t>(samples, samples + count)});
    }

    uint64_t consumed() override {
        std::lock_guard lock(mutex_);
        return playedAt(clock().tickCount());
    }

    void discard() override {
        std::lock_guard lock(mutex_);
        // Unplayed samples are dropped by making the play head equal to what was fed, so the next
        // feed starts at once.
        anchorPosition_ = fed_;
        anchorTime_ = clock().tickCount();
    }

private:
    uint64_t playedAt(uint32_t now) const {
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
        uint32_t elapsed = now - anchorTime_;
        uint64_t position = anchorPosition_ + uint64_t(elapsed) * rate_ / kMsPerSecond;
        return position < fed_ ? position : fed_;
    }

    AudioRecorder& recorder_;
    AudioPath path_;
    uint32_t rate_;
    std::mutex mutex_;
    uint64_t fed_ = 0;
    uint64_t anchorPosition_ = 0; // samples played at anchorTime_
    uint32_t anchorTime_ = 0;
};

bool AudioRecorder::available() {
    std::lock_guard lock(mutex_);
    return available_;
}

std::unique_ptr<AudioStream> AudioRecorder::open(AudioPath path, uint32_t rate) {
    // A rate of 0 is refused because feed divides by it.
    if (!available() || rate == 0)
        return nullptr;
    return std::make_unique<Stream>(*this, path, rate);
}

void AudioRecorder::setDeviceAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

std::vector<PlayedSound> AudioRecorder::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void AudioRecorder::clear() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

int AudioRecorder::openStreams() const {
    std::lock_guard lock(mutex_);
    return openStreams_;
}

void AudioRecorder::record(PlayedSound sound) {
    std::lock_guard lock(mutex_);
    // A long run keeps only the latest sounds, so its memory does not grow with the play time.
    if (played_.size() >= kKeptSounds)
        played_.erase(played_.begin());
    played_.push_back(std::move(sound));
}

} // namespace platform
