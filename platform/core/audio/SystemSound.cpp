/*
 * Keeps one lazily opened stream and a count of bytes fed to it; a sound counts as playing while
 * consumed() is below that count.
 */
#include "SystemSound.h"

#include "platform/sound.h"

namespace platform {

SystemSound& SystemSound::instance() {
    static SystemSound sound;
    return sound;
}

bool SystemSound::play(const WaveImage& wave, uint32_t soundId, bool keepCurrent) {
    constexpr uint16_t kSampleBits = 8;
    if (wave.formatTag != WAVE_FORMAT_PCM || wave.channels != 1 || wave.bitsPerSample != kSampleBits ||
        wave.sampleRate == 0)
        return false;
    std::lock_guard lock(mutex_);
    bool playing = stream_ && stream_->consumed() < fed_;
    if (playing && keepCurrent)
        return false;
    if (stream_)
        stream_->discard();
    // A stream is reused only while the rate matches; a new rate closes the old stream and opens
    // another, restarting the fed count because consumed() counts from the open.
    if (!stream_ || rate_ != wave.sampleRate) {
        stream_.reset();
        stream_ = audioOutput().open(AudioPath::SystemSound, wave.sampleRate);
        rate_ = wave.sampleRate;
        fed_ = 0;
        if (!stream_)
            return false;
    }
    stream_->feed(wave.samples, wave.sampleBytes, soundId);
    fed_ += wave.sampleBytes;
    return true;
}

void SystemSound::stop() {
    std::lock_guard lock(mutex_);
    if (stream_)
        stream_->discard();
}

void SystemSound::close() {
    std::lock_guard lock(mutex_);
    // Resetting fed_ with the stream keeps the playing test consistent for the next stream opened.
    stream_.reset();
    fed_ = 0;
}

} // namespace platform
