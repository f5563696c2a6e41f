/*
 * Stores Settings as its base's "Data" record plus one 4-byte little-endian value per entry of
 * kNamedValues; member pointers let one pair of helpers read and write all nine fields.
 */
#include "data/Settings.h"

#include "data/ByteOrder.h"
#include "data/RegistryValue.h"

const Settings::NamedValue Settings::kNamedValues[kNamedValueCount] = {
    {u"iBuildNum", &Settings::iBuildNum},     {u"m_eSpeed", &Settings::m_eSpeed},
    {u"m_iCacheKey", &Settings::m_iCacheKey}, {u"iShowFPS", &Settings::iShowFPS},
    {u"m_iSoundDot", &Settings::m_iSoundDot}, {u"m_iObserver", &Settings::m_iObserver},
    {u"m_iImmortal", &Settings::m_iImmortal}, {u"m_iGamePass", &Settings::m_iGamePass},
    {u"m_iMouse", &Settings::m_iMouse},
};

Settings::Settings() {
    restoreState = 1;
    soundEffects = 1;
    confirmations = 1;
}

LONG Settings::save(LPCWSTR key) {
    LONG result = SettingsData::save(key);
    // Set before the loop, so the first value written carries the current format.
    iBuildNum = kBuildNum;
    for (const NamedValue& value : kNamedValues) {
        const LONG written = saveValue(key, value);
        if (result == ERROR_SUCCESS)
            result = written;
    }
    return result;
}

void Settings::load(LPCWSTR key) {
    const NamedValue& buildNum = kNamedValues[0];
    // The format value is read alone first; when it is absent, wrongly sized or older, nothing
    // else is read and the other fields keep their defaults.
    if (!loadValue(key, buildNum) || iBuildNum < kBuildNum)
        return;
    SettingsData::load(key);
    for (int i = 1; i < kNamedValueCount; ++i)
        loadValue(key, kNamedValues[i]);
}

LONG Settings::saveValue(LPCWSTR key, const NamedValue& value) const {
    BYTE bytes[kValueSize];
    storeU32(bytes, static_cast<uint32_t>(this->*value.field));
    return writeRegBinary(key, value.name, bytes, kValueSize);
}

BOOL Settings::loadValue(LPCWSTR key, const NamedValue& value) {
    BYTE bytes[kValueSize];
    if (!readRegBinary(key, value.name, bytes, kValueSize))
        return FALSE;
    // The cast returns a stored negative field unchanged.
    this->*value.field = static_cast<int32_t>(loadU32(bytes));
    return TRUE;
}
