#pragma once
// The player's switches kept in the 24-byte registry value "Data".

#include "platform/types.h"

// Display-mode command ids for a colour screen and for a grey one.
constexpr uint16_t kDisplayModeColor = 62400;
constexpr uint16_t kDisplayModeGrey = 62200;

class SettingsData {
public:
    static constexpr DWORD kRecordSize = 24;
    static constexpr LPCWSTR kValueName = u"Data";

    SettingsData();
    virtual ~SettingsData() = default;

    // Writes "Data"; answers writeRegBinary's result.
    virtual LONG save(LPCWSTR key);
    // Takes "Data" only when exactly kRecordSize bytes are stored; otherwise keeps every field.
    virtual void load(LPCWSTR key);

    // The stored form, field by field: bytes 0-3 and 11 carry nothing and are written as zeros.
    void toRecord(BYTE* record) const;
    void fromRecord(const BYTE* record);

    uint32_t dataWord = 6;
    uint8_t restoreState = 1;
    uint8_t soundEffects = 1;
    uint8_t confirmations = 0;
    uint16_t displayMode;
    uint16_t reservedWord = 0;
    uint32_t secondsCounter = 0;
    uint32_t launchCount = 0;
};
