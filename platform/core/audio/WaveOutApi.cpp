// The wave output calls: handle checks and argument checks around WaveOutDevice.

#include "AudioOutput.h"
#include "HandleTable.h"
#include "WaveOutDevice.h"

#include <mutex>

namespace platform {
namespace {

// Only 8-bit mono PCM is accepted, so no other sample width is ever opened.
constexpr uint16_t kSampleBits = 8;

// One table for the whole process, built on first use; every handle the calls below take is looked
// up in it.
HandleTable<WaveOutDevice>& devices() {
    static HandleTable<WaveOutDevice> table(HandleKind::WaveOut);
    return table;
}

// One lock for every device call: the feeder thread writes while the window thread may close.
std::mutex& apiMutex() {
    static std::mutex mutex;
    return mutex;
}

// A 16-bit or stereo format, or one with a rate of 0, is refused here before any device or stream
// exists.
bool acceptedFormat(const WAVEFORMATEX* f) {
    return f->wFormatTag == WAVE_FORMAT_PCM && f->nChannels == 1 && f->wBitsPerSample == kSampleBits &&
           f->nSamplesPerSec > 0;
}

// Runs op on the device behind handle with a usable header, or answers the failure value.
template <typename Op> MMRESULT withHeader(HWAVEOUT handle, WAVEHDR* header, UINT headerSize, Op op) {
    // The lock is held across both the lookup and op, so a waveOutClose on another thread cannot
    // remove the device while op is using it.
    std::lock_guard lock(apiMutex());
    WaveOutDevice* device = devices().get(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    // The handle is checked first: a bad handle with a null header answers MMSYSERR_INVALHANDLE,
    // not MMSYSERR_INVALPARAM.
    if (!header || headerSize < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    return op(*device, header);
}

} // namespace
} // namespace platform

using platform::WaveOutDevice;

UINT waveOutGetNumDevs() {
    // There is a single device or none, depending on whether the output is available.
    return platform::audioOutput().available() ? 1 : 0;
}

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR, DWORD_PTR,
                     DWORD flags) {
    // The out pointer is cleared only after it is known to be non-null, so every later failure
    // leaves the caller a null handle.
    if (!device || !format)
        return MMSYSERR_INVALPARAM;
    *device = nullptr;
    if (flags != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    // Only device 0 and WAVE_MAPPER name that single device.
    if (deviceId != 0 && deviceId != WAVE_MAPPER)
        return MMSYSERR_BADDEVICEID;
    if (!platform::acceptedFormat(format))
        return WAVERR_BADFORMAT;
    // The checks above read only the caller's arguments; the lock is needed from here on, where
    // the shared output and table are used.
    std::lock_guard lock(platform::apiMutex());
    platform::AudioOutput& output = platform::audioOutput();
    if (!output.available())
        return MMSYSERR_NODRIVER;
    auto stream = output.open(platform::AudioPath::WaveOut, format->nSamplesPerSec);
    if (!stream)
        return MMSYSERR_NODRIVER;
    // The table takes ownership of the device and its stream; a handle of 0 means it could not be
    // added.
    uintptr_t handle = platform::devices().add(std::make_unique<WaveOutDevice>(std::move(stream)));
    if (!handle)
        return MMSYSERR_NOMEM;
    *device = platform::toHandle<HWAVEOUT>(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
    return platform::withHeader(device, header, headerSize,
                                [](WaveOutDevice& d, WAVEHDR* h) { return d.prepare(h); });
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
    return platform::withHeader(device, header, headerSize,
                                [](WaveOutDevice& d, WAVEHDR* h) { return d.unprepare(h); });
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize) {
    return platform::withHeader(device, header, headerSize,
                                [](WaveOutDevice& d, WAVEHDR* h) { return d.write(h); });
}

MMRESULT waveOutReset(HWAVEOUT device) {
    std::lock_guard lock(platform::apiMutex());
    WaveOutDevice* d = platform::devices().get(device);
    // Reset works even with headers queued: it marks them all done and empties the queue.
    return d ? d->reset() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutClose(HWAVEOUT device) {
    std::lock_guard lock(platform::apiMutex());
    WaveOutDevice* d = platform::devices().get(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    // busy settles first, so headers that have finished playing do not block the close.
    if (d->busy())
        return WAVERR_STILLPLAYING;
    platform::devices().remove(device);
    return MMSYSERR_NOERROR;
}
