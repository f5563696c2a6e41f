#pragma once
// The whole of the player's and the tester's switches: "Data" plus nine named 4-byte values.
// Read once at start-up, changed in memory by the dialogs, written once at shut-down.

#include "data/SettingsData.h"

class Settings : public SettingsData {
public:
    // Stored settings older than this format are ignored as a whole.
    static constexpr int32_t kBuildNum = 16;
    static constexpr DWORD kValueSize = 4;

    // Speed divisors of the game; a larger one is slower.
    static constexpr int32_t kSpeedCrawl = 1200;
    static constexpr int32_t kSpeedWalk = 1000;
    static constexpr int32_t kSpeedRun = 800;
    static constexpr int32_t kSpeedSprint = 650;

    Settings();

    // Writes "Data" and the nine named values (iBuildNum as kBuildNum); answers the first failure.
    LONG save(LPCWSTR key) override;
    // Reads nothing unless a stored iBuildNum of kBuildNum or more is found; then "Data" and each named
    // value, every one taken only when its size is exact.
    void load(LPCWSTR key) override;

    int32_t iBuildNum = kBuildNum;
    int32_t m_eSpeed = kSpeedRun;
    int32_t m_iCacheKey = 1;
    int32_t iShowFPS = 0;
    int32_t m_iSoundDot = 1;
    int32_t m_iObserver = 0;
    int32_t m_iImmortal = 0;
    int32_t m_iGamePass = 0;
    int32_t m_iMouse = 1;

private:
    struct NamedValue {
        LPCWSTR name;
        int32_t Settings::*field;
    };
    static constexpr int kNamedValueCount = 9;
    // In the order they are written; iBuildNum comes first.
    static const NamedValue kNamedValues[kNamedValueCount];

    LONG saveValue(LPCWSTR key, const NamedValue& value) const;
    BOOL loadValue(LPCWSTR key, const NamedValue& value);
};
