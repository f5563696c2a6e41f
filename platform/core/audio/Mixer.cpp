/*
 * Holds the open channels as raw pointers; each channel removes itself when destroyed, and every
 * feed, query and render runs under the mixer's one mutex. render adds each channel's next
 * interpolated sample for every output frame and clamps the sum to 16 bits.
 */
#include "Mixer.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kSilence = 128;
constexpr int kScale = 256; // 8-bit sample steps to 16-bit ones

} // namespace

class Mixer::Channel : public AudioStream {
public:
    // step_ is input samples per output frame: a stream at 11025 into a 22050 output moves half a
    // sample per frame.
    Channel(Mixer& mixer, uint32_t rate) : mixer_(mixer), step_(double(rate) / mixer.outputRate_) {}
    ~Channel() override { mixer_.remove(this); }

    void feed(const uint8_t* samples, size_t count, uint32_t) override {
        std::lock_guard lock(mixer_.mutex_);
        pending_.insert(pending_.end(), samples, samples + count);
    }

    uint64_t consumed() override {
        std::lock_guard lock(mixer_.mutex_);
        return consumed_;
    }

    void discard() override {
        std::lock_guard lock(mixer_.mutex_);
        // Discarded samples count as consumed, so a caller comparing consumed() with what it fed
        // sees the stream as idle.
        consumed_ += pending_.size();
        pending_.clear();
        position_ = 0;
    }

    // Adds this channel's next output frame to sum; called with the mixer's lock held.
    void mixInto(int32_t& sum) {
        if (pending_.empty())
            return;
        int a = pending_[0] - kSilence;
        int b = pending_.size() > 1 ? pending_[1] - kSilence : a;
        // Interpolates between the two front samples by the fractional position, holding the last
        // sample when only one is left; centred samples times 256 span -32768 to 32512.
        sum += static_cast<int32_t>((a + (b - a) * position_) * kScale);
        position_ += step_;
        while (position_ >= 1.0 && !pending_.empty()) {
            pending_.pop_front();
            ++consumed_;
            position_ -= 1.0;
        }
        if (pending_.empty())
            position_ = 0;
    }

private:
    Mixer& mixer_;
    double step_;
    double position_ = 0;
    std::deque<uint8_t> pending_;
    uint64_t consumed_ = 0;
};

Mixer::Mixer(uint32_t outputRate) : outputRate_(outputRate) {}

std::unique_ptr<AudioStream> Mixer::open(uint32_t rate) {
    auto channel = std::make_unique<Channel>(*this, rate);
    std::lock_guard lock(mutex_);
    channels_.push_back(channel.get());
    return channel;
}

void Mixer::render(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < frames; ++i) {
        int32_t sum = 0;
        for (Channel* channel : channels_)
            channel->mixInto(sum);
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
    }
}

void Mixer::remove(Channel* channel) {
    std::lock_guard lock(mutex_);
    std::erase(channels_, channel);
}

} // namespace platform
