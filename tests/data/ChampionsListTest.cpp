// The ten champions kept as "records": defaults, the stored form and showing a stored name.

#include "data/ChampionsList.h"

#include "StoredValues.h"

#include <string>

namespace {

using testsupport::Bytes;
using testsupport::goldenFile;

// The fixture takes key, store, stored and restart from StoredValuesTest; list starts zeroed, and
// each test fills it itself.
class StoredChampions : public testsupport::StoredValuesTest {
protected:
    ChampionsList list{};
};

// The defaults rise with the index: entry 0 scores 50 and entry 9 scores 500, and each
// secondNumber repeats its score.
TEST_F(StoredChampions, TheDefaultsRunFromFiftyToFiveHundredUnderOneName) {
    defaultChampionsList(&list);
    for (int k = 0; k < ChampionsList::kEntryCount; ++k) {
        const ChampionEntry& entry = list.entries[k];
        EXPECT_EQ(std::u16string(entry.name), u"Registered User");
        EXPECT_EQ(entry.score, (k + 1) * 50);
        EXPECT_EQ(entry.secondNumber, entry.score);
        EXPECT_EQ(entry.flag, 0);
    }
}

TEST_F(StoredChampions, TheDefaultsAreWrittenByteForByteAsTheGoldenFile) {
    EXPECT_EQ(saveChampionsList(defaultChampionsList(&list)), ERROR_SUCCESS);
    restart();
    EXPECT_EQ(stored(u"records"), goldenFile("champions-records.bin"));
}

TEST_F(StoredChampions, AStoredListReplacesTheDefaults) {
    // Each entry takes 38 bytes: 16 name units (32 bytes), then the score from offset 32 with the
    // low byte first, and the flag at 36; ten entries make the 380-byte record.
    Bytes record = goldenFile("champions-records.bin");
    record[0] = 'Z';   // first unit of entry 0's name
    record[32] = 0x39; // entry 0's score: 0x3039 = 12345
    record[33] = 0x30;
    record[9 * 38 + 36] = 7; // entry 9's flag
    store(u"records", record);

    defaultChampionsList(&list);
    EXPECT_TRUE(loadChampionsList(&list));
    EXPECT_EQ(std::u16string(list.entries[0].name), u"Zegistered User");
    EXPECT_EQ(list.entries[0].score, 12345);
    EXPECT_EQ(list.entries[9].flag, 7);
    // Entry 9's score stays 500, so only the edited bytes changed.
    EXPECT_EQ(list.entries[9].score, 500);
}

TEST_F(StoredChampions, AListOfTheWrongSizeKeepsTheDefaultsAndIsWrittenBackWhole) {
    // 379 and 381 bytes sit one either side of the 380-byte record; each is refused whole, so none
    // of the 0x41 filler reaches the list.
    for (size_t size : {379u, 381u}) {
        store(u"records", Bytes(size, 0x41));
        restart();
        defaultChampionsList(&list);
        EXPECT_FALSE(loadChampionsList(&list)) << size;
        EXPECT_EQ(list.entries[9].score, 500) << size;
        saveChampionsList(&list);
        restart();
        EXPECT_EQ(stored(u"records"), goldenFile("champions-records.bin")) << size;
    }
}

// Nothing is stored yet: the load fails and leaves the defaults, but the key exists afterwards.
TEST_F(StoredChampions, AFirstRunCreatesTheKeyAndLeavesTheDefaults) {
    defaultChampionsList(&list);
    EXPECT_FALSE(loadChampionsList(&list));
    EXPECT_EQ(list.entries[0].score, 50);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
}

TEST_F(StoredChampions, ANameStoredWithoutTerminatorIsShownCutToFifteenCharactersAndKeptAsStored) {
    Bytes record = goldenFile("champions-records.bin");
    const std::u16string full = u"ABCDEFGHIJKLMNOP"; // 16 units fill the field, no terminator
    for (size_t i = 0; i < full.size(); ++i) {
        record[2 * i] = static_cast<BYTE>(full[i]);
        record[2 * i + 1] = 0;
    }
    store(u"records", record);
    ASSERT_TRUE(loadChampionsList(&list));

    WCHAR shown[ChampionEntry::kNameUnits];
    // With no terminator in the field, the shown name keeps 15 of the 16 units and leaves room for
    // its own terminator.
    championDisplayName(list.entries[0], shown);
    EXPECT_EQ(std::u16string(shown), full.substr(0, 15));

    // Saving writes all 16 units back, so the cut exists only in the shown copy.
    saveChampionsList(&list);
    EXPECT_EQ(stored(u"records"), record);
}

TEST_F(StoredChampions, AShortNameIsShownWhole) {
    defaultChampionsList(&list);
    WCHAR shown[ChampionEntry::kNameUnits];
    // The '#' fill would show through if the terminator after the 15 units were not written.
    std::fill(std::begin(shown), std::end(shown), u'#');
    championDisplayName(list.entries[4], shown);
    EXPECT_EQ(std::u16string(shown), u"Registered User");
}

} // namespace
