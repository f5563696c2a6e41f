/*
 * Keeps the model's 16-byte state block and its game-over byte as two binary registry values under
 * the game's key, and counts play time in the block's first four bytes. The screen stack calls
 * saveState when a screen is covered and loadState when it comes back.
 */
#include "frame/ScreenModel.h"

#include "data/ByteOrder.h"
#include "data/Instance.h"
#include "data/RegistryValue.h"
#include "data/ResString.h"
#include "data/Settings.h"

#include <algorithm>

namespace {

constexpr DWORD kSoundFlags = SND_RESOURCE | SND_ASYNC | SND_NOWAIT;

} // namespace

void ScreenModel::loadState() {
    WCHAR key[kResStringSize];
    // Without its key path the state is not touched, rather than read from the root of the user's hive.
    if (!loadGameKey(key))
        return;
    readRegBinary(key, kStateValueName, state_, kStateSize);
    readRegBinary(key, kGameOverValueName, &gameOver_, kGameOverSize);
}

void ScreenModel::saveState() {
    WCHAR key[kResStringSize];
    if (!loadGameKey(key))
        return;
    writeRegBinary(key, kStateValueName, state_, kStateSize);
    writeRegBinary(key, kGameOverValueName, &gameOver_, kGameOverSize);
}

void ScreenModel::reset() {
    stopped_ = 0;
    std::ranges::fill(state_, 0);
}

void ScreenModel::playSound(uint32_t soundId) {
    // With no settings object there is no sound.
    if (!settings() || !settings()->soundEffects)
        return;
    // Only the low 16 bits reach MAKEINTRESOURCE, so 0x10005 plays resource 5.
    PlaySoundW(MAKEINTRESOURCE(soundId & 0xFFFF), programInstance(), kSoundFlags);
}

void ScreenModel::secondTick() {
    // The settings' counter advances even while stopped_ holds the model's own count.
    if (settings())
        ++settings()->secondsCounter;
    if (stopped_)
        return;
    // Read, add one, write back: a stored 59 becomes 60.
    storeU32(state_, seconds() + 1);
    requestRedraw(kSecondRedrawFlags, 0);
}

uint32_t ScreenModel::seconds() const {
    return loadU32(state_);
}
