#pragma once
// Keeps every sound prepared for the wave device and writes the requested one from a feeder thread
// of its own, so the window thread never waits for the device. A run has at most one such player,
// and what its feeder thread shares lives process-wide.

#include "data/PtrList.h"
#include "platform/platform.h"
#include "sound/SoundClip.h"
#include "sound/SoundPlayer.h"

class WaveOutPlayer : public SoundPlayer {
public:
    // Opens the device (none: every sound is silent), sets up the lock and starts the feeder thread.
    WaveOutPlayer();
    WaveOutPlayer(const WaveOutPlayer&) = delete;
    WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;
    // Ends the feeder thread before anything it uses is released; a sound still playing is cut.
    ~WaveOutPlayer() override;

    // Hands the clip of the id to the feeder thread; a later request before it runs replaces this one.
    void play(DWORD id) override;
    // FALSE when the id is already loaded or its resource is missing.
    BOOL load(DWORD id, HINSTANCE module) override;

    static DWORD WINAPI feederThread(LPVOID);

private:
    friend class WaveOutPlayerProbe; // lets the tests hold the lock to stage requests

    SoundClip* clipOf(DWORD id) const;

    PtrList clips_; // SoundClip*, in load order, at most one per id; touched by the window thread only

    static HWAVEOUT device;
    static CRITICAL_SECTION lock; // guards nextClip, pending and running
    static SoundClip* nextClip;
    static bool pending;
    static bool running;
    static HANDLE wake; // auto-reset: a wake-up given while the thread is busy ends its next sleep
    static HANDLE thread;
};
