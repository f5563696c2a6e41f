/*
 * Moves SettingsData's fields to and from one fixed byte record in the registry, each multi-byte
 * field little-endian at its own offset. save and load only add the registry step around toRecord
 * and fromRecord.
 */
#include "data/SettingsData.h"

#include "data/ByteOrder.h"
#include "data/ColorDisplay.h"
#include "data/RegistryValue.h"

#include <cstring>

namespace {

constexpr int kDataWordAt = 4;
constexpr int kRestoreStateAt = 8;
constexpr int kSoundEffectsAt = 9;
constexpr int kConfirmationsAt = 10;
constexpr int kDisplayModeAt = 12;
constexpr int kReservedWordAt = 14;
constexpr int kSecondsCounterAt = 16;
constexpr int kLaunchCountAt = 20;

} // namespace

// The initial display mode follows the screen: colour at 4 bits per pixel or more, grey below.
SettingsData::SettingsData() : displayMode(hasColorDisplay() ? kDisplayModeColor : kDisplayModeGrey) {}

LONG SettingsData::save(LPCWSTR key) {
    BYTE record[kRecordSize];
    toRecord(record);
    return writeRegBinary(key, kValueName, record, kRecordSize);
}

void SettingsData::load(LPCWSTR key) {
    BYTE record[kRecordSize];
    // A missing value, or one of another size, leaves every field unchanged.
    if (readRegBinary(key, kValueName, record, kRecordSize))
        fromRecord(record);
}

void SettingsData::toRecord(BYTE* record) const {
    // The memset leaves the unused bytes 0 to 3 and 11 zero, since no field is written there.
    std::memset(record, 0, kRecordSize);
    storeU32(record + kDataWordAt, dataWord);
    record[kRestoreStateAt] = restoreState;
    record[kSoundEffectsAt] = soundEffects;
    record[kConfirmationsAt] = confirmations;
    storeU16(record + kDisplayModeAt, displayMode);
    storeU16(record + kReservedWordAt, reservedWord);
    storeU32(record + kSecondsCounterAt, secondsCounter);
    storeU32(record + kLaunchCountAt, launchCount);
}

void SettingsData::fromRecord(const BYTE* record) {
    dataWord = loadU32(record + kDataWordAt);
    restoreState = record[kRestoreStateAt];
    soundEffects = record[kSoundEffectsAt];
    confirmations = record[kConfirmationsAt];
    displayMode = loadU16(record + kDisplayModeAt);
    reservedWord = loadU16(record + kReservedWordAt);
    secondsCounter = loadU32(record + kSecondsCounterAt);
    launchCount = loadU32(record + kLaunchCountAt);
}
