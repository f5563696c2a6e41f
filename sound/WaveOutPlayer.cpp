/*
 * Opens an 8-bit mono PCM wave device and prepares one header for each loaded clip. play() passes
 * a clip to the feeder thread through the static fields guarded by lock: it sets nextClip and
 * pending, then signals wake. The thread writes that header and clears pending. The destructor
 * first clears running and wakes the thread so it returns, then resets the device, unprepares
 * every clip and deletes it. load() and clipOf() walk clips_ on the calling thread.
 */
#include "sound/WaveOutPlayer.h"

namespace {

constexpr DWORD kDeviceRate = 11025;
constexpr WORD kSampleBits = 8;

} // namespace

HWAVEOUT WaveOutPlayer::device = nullptr;
CRITICAL_SECTION WaveOutPlayer::lock;
SoundClip* WaveOutPlayer::nextClip = nullptr;
bool WaveOutPlayer::pending = false;
bool WaveOutPlayer::running = false;
HANDLE WaveOutPlayer::wake = nullptr;
HANDLE WaveOutPlayer::thread = nullptr;

WaveOutPlayer::WaveOutPlayer() {
    pending = false;
    nextClip = nullptr;
    device = nullptr;
    if (waveOutGetNumDevs() >= 1) {
        // With one channel of 8-bit samples a block is one byte, so the byte rate equals the
        // sample rate: 11025 bytes a second.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, kDeviceRate, kDeviceRate, 1, kSampleBits, 0};
        if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            device = nullptr;
    }
    running = true;
    // The lock must exist before CreateThread, because feederThread enters it first thing; running
    // is set just before for the same reason.
    InitializeCriticalSection(&lock);
    // Auto-reset and unsignaled at first.
    wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    thread = CreateThread(nullptr, 0, feederThread, nullptr, 0, nullptr);
}

WaveOutPlayer::~WaveOutPlayer() {
    EnterCriticalSection(&lock);
    // Cleared under the lock and followed by SetEvent, so a thread asleep in its wait wakes and
    // reads keepGoing false.
    running = false;
    LeaveCriticalSection(&lock);
    SetEvent(wake);
    // The event and the lock stay alive until the thread that uses them has returned.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(wake);
    thread = nullptr;
    wake = nullptr;

    // The device hands back every queued header before they and their clips go.
    waveOutReset(device);
    for (PtrList::Node* node = clips_.head(); node; node = node->next)
        waveOutUnprepareHeader(device, static_cast<SoundClip*>(node->item)->header(), sizeof(WAVEHDR));
    waveOutClose(device);
    device = nullptr;
    nextClip = nullptr;
    for (PtrList::Node* node = clips_.head(); node; node = node->next)
        delete static_cast<SoundClip*>(node->item);
    DeleteCriticalSection(&lock);
}

void WaveOutPlayer::play(DWORD id) {
    // Looked up outside the lock, since only this thread touches clips_.
    SoundClip* clip = clipOf(id);
    if (!clip)
        return;
    EnterCriticalSection(&lock);
    // A second play before the thread runs overwrites this, so only the later clip is written.
    nextClip = clip;
    pending = true;
    LeaveCriticalSection(&lock);
    SetEvent(wake);
}

BOOL WaveOutPlayer::load(DWORD id, HINSTANCE module) {
    if (clipOf(id))
        return FALSE;
    auto* clip = new SoundClip;
    if (!clip->loadWave(id, module)) {
        delete clip;
        return FALSE;
    }
    // Prepared once here and reused for every write of this clip.
    waveOutPrepareHeader(device, clip->header(), sizeof(WAVEHDR));
    clips_.append(clip);
    return TRUE;
}

DWORD WINAPI WaveOutPlayer::feederThread(LPVOID) {
    EnterCriticalSection(&lock);
    bool started = running;
    LeaveCriticalSection(&lock);
    if (!started)
        return 0;
    for (;;) {
        // Without a working event the thread would spin; it ends instead and every sound is silent.
        if (WaitForSingleObject(wake, INFINITE) != WAIT_OBJECT_0)
            return 0;
        EnterCriticalSection(&lock);
        // A clip still queued is refused by the device: that request is simply dropped.
        if (pending)
            waveOutWrite(device, nextClip->header(), sizeof(WAVEHDR));
        pending = false;
        bool keepGoing = running;
        LeaveCriticalSection(&lock);
        if (!keepGoing)
            return 0;
    }
}

// Linear search in load order; the first clip with the id wins.
SoundClip* WaveOutPlayer::clipOf(DWORD id) const {
    for (PtrList::Node* node = clips_.head(); node; node = node->next) {
        auto* clip = static_cast<SoundClip*>(node->item);
        if (clip->resourceId() == id)
            return clip;
    }
    return nullptr;
}
