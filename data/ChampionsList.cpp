/*
 * Converts the ten champion entries to and from the 380-byte "records" value, 38 bytes per entry,
 * with every number little-endian. Loading and saving first fetch the game's key path from the
 * string table and stop when it is missing. Decoding runs only after a read of exactly the full
 * size, so a value of any other length leaves the list as it was.
 */
#include "data/ChampionsList.h"

#include "data/ByteOrder.h"
#include "data/RegistryValue.h"
#include "data/ResString.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr LPCWSTR kDefaultName = u"Registered User";
constexpr uint16_t kDefaultScoreStep = 50;

// Offsets inside one entry: the 16 name units fill bytes 0 to 31, so the score sits at 32, the
// second number at 34 and the flag at 36.
constexpr int kScoreAt = 2 * ChampionEntry::kNameUnits;
constexpr int kSecondNumberAt = kScoreAt + 2;
constexpr int kFlagAt = kSecondNumberAt + 2;

} // namespace

ChampionsList* defaultChampionsList(ChampionsList* list) {
    for (int k = 0; k < ChampionsList::kEntryCount; ++k) {
        ChampionEntry& entry = list->entries[k];
        // Zeroing first leaves every unit after the copied text zero, so no earlier content
        // reaches the stored name.
        std::fill(std::begin(entry.name), std::end(entry.name), u'\0');
        lstrcpynW(entry.name, kDefaultName, ChampionEntry::kNameUnits);
        // Entry 0 gets 50 and entry 9 gets 500, lowest first.
        entry.score = static_cast<uint16_t>((k + 1) * kDefaultScoreStep);
        entry.secondNumber = entry.score;
        entry.flag = 0;
    }
    return list;
}

BOOL loadChampionsList(ChampionsList* list) {
    WCHAR key[kResStringSize];
    BYTE record[ChampionsList::kRecordSize];
    if (!loadGameKey(key) || !readRegBinary(key, ChampionsList::kValueName, record, sizeof record))
        return FALSE;
    decodeChampionsList(record, list);
    return TRUE;
}

LONG saveChampionsList(const ChampionsList* list) {
    WCHAR key[kResStringSize];
    if (!loadGameKey(key))
        return ERROR_FILE_NOT_FOUND;
    BYTE record[ChampionsList::kRecordSize];
    encodeChampionsList(*list, record);
    return writeRegBinary(key, ChampionsList::kValueName, record, sizeof record);
}

void encodeChampionsList(const ChampionsList& list, BYTE* record) {
    std::memset(record, 0, ChampionsList::kRecordSize);
    for (const ChampionEntry& entry : list.entries) {
        storeUnits(record, entry.name, ChampionEntry::kNameUnits);
        storeU16(record + kScoreAt, entry.score);
        storeU16(record + kSecondNumberAt, entry.secondNumber);
        record[kFlagAt] = entry.flag;
        record += ChampionEntry::kRecordSize;
    }
}

void decodeChampionsList(const BYTE* record, ChampionsList* list) {
    for (ChampionEntry& entry : list->entries) {
        loadUnits(record, entry.name, ChampionEntry::kNameUnits);
        entry.score = loadU16(record + kScoreAt);
        entry.secondNumber = loadU16(record + kSecondNumberAt);
        entry.flag = record[kFlagAt];
        record += ChampionEntry::kRecordSize;
    }
}

void championDisplayName(const ChampionEntry& entry, WCHAR (&text)[ChampionEntry::kNameUnits]) {
    lstrcpynW(text, entry.name, ChampionEntry::kNameUnits);
}
