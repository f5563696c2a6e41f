#pragma once
// The ten name-and-score entries kept as the 380-byte registry value "records". Entry 0 is the
// lowest, entry 9 the highest; the champions dialog shows them and nothing changes them.

#include "platform/types.h"

struct ChampionEntry {
    static constexpr int kNameUnits = 16; // 15 characters and the terminator
    static constexpr DWORD kRecordSize = 38;

    WCHAR name[kNameUnits];
    uint16_t score;
    uint16_t secondNumber;
    uint8_t flag;
};

struct ChampionsList {
    static constexpr int kEntryCount = 10;
    static constexpr DWORD kRecordSize = kEntryCount * ChampionEntry::kRecordSize;
    static constexpr LPCWSTR kValueName = u"records";

    ChampionEntry entries[kEntryCount];
};

// Fills every entry with "Registered User" and a score of (index + 1) × 50; answers list.
ChampionsList* defaultChampionsList(ChampionsList* list);

// Takes the stored "records" over the list when exactly ChampionsList::kRecordSize bytes are stored;
// answers whether it did. The game's key is created when missing.
BOOL loadChampionsList(ChampionsList* list);
// Writes the list as "records"; answers writeRegBinary's result.
LONG saveChampionsList(const ChampionsList* list);

// The stored form, field by field: each entry's name units, score, second number, flag, and a zero.
void encodeChampionsList(const ChampionsList& list, BYTE* record);
void decodeChampionsList(const BYTE* record, ChampionsList* list);

// The entry's name ready to show: a stored name may lack its terminator, so at most
// ChampionEntry::kNameUnits - 1 units are copied and the copy is always terminated.
void championDisplayName(const ChampionEntry& entry, WCHAR (&text)[ChampionEntry::kNameUnits]);
