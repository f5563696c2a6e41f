/*
 * Loads a WAVE resource by id and points the clip's WAVEHDR at its data chunk, with every other
 * header field zeroed.
 */
#include "sound/SoundClip.h"

#include "sound/WaveChunks.h"

BOOL SoundClip::loadWave(DWORD id, HINSTANCE module) {
    // Kept even when loading fails.
    resourceId_ = id;
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id & 0xFFFF), u"WAVE");
    if (!resource)
        return FALSE;
    DWORD size = SizeofResource(module, resource);
    const auto* file = static_cast<const BYTE*>(LoadResource(module, resource));
    const BYTE* samples = nullptr;
    DWORD sampleBytes = 0;
    // Any failure returns before header_ is touched, so it keeps its earlier value.
    if (!file || !findWaveSamples(file, size, &samples, &sampleBytes))
        return FALSE;
    header_ = {};
    // The device only reads through the header's data pointer.
    header_.lpData = reinterpret_cast<LPSTR>(const_cast<BYTE*>(samples));
    header_.dwBufferLength = sampleBytes;
    return TRUE;
}
