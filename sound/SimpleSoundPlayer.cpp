#include "sound/SimpleSoundPlayer.h"

#include "data/Instance.h"
#include "platform/platform.h"

void SimpleSoundPlayer::play(DWORD id) {
    HINSTANCE module = instance_ ? instance_ : programInstance();
    // A sound still playing is left alone and this one dropped: sounds never pile up behind play.
    PlaySoundW(MAKEINTRESOURCEW(id & 0xFFFF), module, SND_RESOURCE | SND_ASYNC | SND_NOWAIT);
}

BOOL SimpleSoundPlayer::load(DWORD, HINSTANCE module) {
    instance_ = module;
    return TRUE;
}
