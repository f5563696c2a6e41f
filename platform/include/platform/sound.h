#pragma once
// Wave output and system sounds: 8-bit mono PCM played through the host's audio.

#include "platform/types.h"

typedef UINT MMRESULT;
typedef char* LPSTR;
typedef HWAVEOUT* LPHWAVEOUT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34

#define WAVE_FORMAT_PCM 1
#define WAVE_MAPPER (static_cast<UINT>(-1))
#define CALLBACK_NULL 0x00000000

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
typedef WAVEHDR* LPWAVEHDR;

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

// One device (0, or WAVE_MAPPER) when the host has audio, none otherwise.
UINT waveOutGetNumDevs();
// Takes 8-bit mono PCM at any rate; only CALLBACK_NULL. The header flags are brought up to date by every
// call on the device.
MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Refuses a header still queued with WAVERR_STILLPLAYING.
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Plays after everything written before; a header still queued is refused with WAVERR_STILLPLAYING.
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Stops at once and hands back every queued header marked done.
MMRESULT waveOutReset(HWAVEOUT device);
// Fails with WAVERR_STILLPLAYING while headers are queued.
MMRESULT waveOutClose(HWAVEOUT device);

#define SND_SYNC 0x00000000
#define SND_ASYNC 0x00000001
#define SND_NODEFAULT 0x00000002
#define SND_MEMORY 0x00000004
#define SND_NOSTOP 0x00000010
#define SND_PURGE 0x00000040
#define SND_NOWAIT 0x00002000
#define SND_RESOURCE 0x00040004

// Plays a WAVE resource (SND_RESOURCE, name from MAKEINTRESOURCE) or a RIFF image in memory (SND_MEMORY),
// always without waiting. With SND_NOWAIT or SND_NOSTOP a sound still playing keeps playing and the new
// one is dropped; otherwise the new one cuts it. A null name or SND_PURGE stops the sound.
BOOL PlaySoundW(LPCWSTR name, HMODULE module, DWORD flags);
