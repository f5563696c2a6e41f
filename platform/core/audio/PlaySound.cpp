// PlaySoundW: finds the RIFF image the caller names and hands it to the system-sound path.

#include "ResourceStore.h"
#include "RiffWave.h"
#include "SystemSound.h"
#include "platform/sound.h"

namespace {

bool findImage(LPCWSTR name, DWORD flags, platform::WaveImage* wave, uint32_t* soundId) {
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {
        // Only numbered resources: the program names its sounds by id.
        if (!IS_INTRESOURCE(name))
            return false;
        *soundId = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
        const platform::ResourceEntry* entry = platform::findResourceEntry(0, u"WAVE", *soundId);
        return entry && platform::parseRiffWave(entry->data, entry->size, wave);
    }
    if (flags & SND_MEMORY) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(name);
        *soundId = 0;
        return platform::parseRiffWave(bytes, platform::riffWaveClaimedSize(bytes), wave);
    }
    return false; // files and aliases: the handheld program has none
}

} // namespace

BOOL PlaySoundW(LPCWSTR name, HMODULE, DWORD flags) {
    platform::SystemSound& sound = platform::SystemSound::instance();
    if (!name || (flags & SND_PURGE)) {
        sound.stop();
        return TRUE;
    }
    platform::WaveImage wave;
    uint32_t soundId = 0;
    if (!findImage(name, flags, &wave, &soundId))
        return FALSE;
    bool keepCurrent = (flags & (SND_NOWAIT | SND_NOSTOP)) != 0;
    return sound.play(wave, soundId, keepCurrent) ? TRUE : FALSE;
}
