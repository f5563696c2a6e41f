/*
 * Keeps every written header in a FIFO beside a running byte count of what has been fed to the
 * stream, and marks a header done once the stream's consumed position reaches that header's end.
 * Every public call except reset begins with settle, so the flags and the isQueued checks reflect
 * the stream's progress at the moment of the call. A header stays in the queue from write until
 * settle or reset removes it, and prepare and unprepare refuse it in that time.
 */
#include "WaveOutDevice.h"

namespace platform {

WaveOutDevice::WaveOutDevice(std::unique_ptr<AudioStream> stream) : stream_(std::move(stream)) {}

// A queued header cannot be prepared again, though preparing one that is already prepared
// succeeds.
MMRESULT WaveOutDevice::prepare(WAVEHDR* header) {
    settle();
    if (isQueued(header))
        return WAVERR_STILLPLAYING;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutDevice::unprepare(WAVEHDR* header) {
    settle();
    if (isQueued(header))
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~DWORD(WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutDevice::write(WAVEHDR* header) {
    settle();
    // A queued header belongs to the device: writing it again would tangle the queue.
    if (isQueued(header))
        return WAVERR_STILLPLAYING;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (!header->lpData && header->dwBufferLength > 0)
        return MMSYSERR_INVALPARAM;
    // WHDR_DONE is cleared so the caller can poll it, and WHDR_INQUEUE marks the header as owned
    // by the device until settle or reset.
    header->dwFlags = (header->dwFlags & ~DWORD(WHDR_DONE)) | WHDR_INQUEUE;
    stream_->feed(reinterpret_cast<const uint8_t*>(header->lpData), header->dwBufferLength, 0);
    // Each header's end is the total fed once it is included: writing 100 bytes and then 50 gives
    // ends 100 and 150, so when consumed reaches 120 only the first header is done.
    fed_ += header->dwBufferLength;
    queue_.push_back({header, fed_});
    // A zero-length header gets the same end as the one before it, so it finishes as soon as the
    // stream has reached that point.
    settle(); // an empty buffer is done at once
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutDevice::reset() {
    // Every queued header is marked done and leaves the queue, however much of it has played.
    stream_->discard();
    for (const Queued& q : queue_)
        q.header->dwFlags = (q.header->dwFlags & ~DWORD(WHDR_INQUEUE)) | WHDR_DONE;
    queue_.clear();
    return MMSYSERR_NOERROR;
}

bool WaveOutDevice::busy() {
    settle();
    return !queue_.empty();
}

void WaveOutDevice::settle() {
    uint64_t consumed = stream_->consumed();
    // The headers leave in write order, and settle stops at the first one whose end the stream has
    // not yet reached.
    while (!queue_.empty() && queue_.front().end <= consumed) {
        WAVEHDR* header = queue_.front().header;
        header->dwFlags = (header->dwFlags & ~DWORD(WHDR_INQUEUE)) | WHDR_DONE;
        queue_.pop_front();
    }
}

bool WaveOutDevice::isQueued(const WAVEHDR* header) const {
    for (const Queued& q : queue_)
        if (q.header == header)
            return true;
    return false;
}

} // namespace platform
