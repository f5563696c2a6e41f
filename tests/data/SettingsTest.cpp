// The player's settings between runs: "Data", the nine named values and their format number.

#include "data/Settings.h"
#include "data/ChampionsList.h"

#include "StoredValues.h"

namespace {

using testsupport::Bytes;
using testsupport::goldenFile;

// These nine values are stored one by one beside the 24-byte "Data" record, each taking four
// bytes.
constexpr LPCWSTR kNamedValues[] = {u"iBuildNum",   u"m_eSpeed",    u"m_iCacheKey",
                                    u"iShowFPS",    u"m_iSoundDot", u"m_iObserver",
                                    u"m_iImmortal", u"m_iGamePass", u"m_iMouse"};

class StoredSettings : public testsupport::StoredValuesTest {
protected:
    // One run as the frame drives it: load at start-up, count the launch, save at shut-down.
    void run() {
        Settings settings;
        settings.load(key);
        ++settings.launchCount;
        EXPECT_EQ(settings.save(key), ERROR_SUCCESS);
        restart();
    }

    // Settings whose every field differs from its default.
    static void changeEverything(Settings& settings) {
        settings.dataWord = 7;
        settings.restoreState = 0;
        settings.soundEffects = 0;
        settings.confirmations = 0;
        settings.displayMode = kDisplayModeGrey;
        settings.reservedWord = 3;
        settings.secondsCounter = 99;
        settings.launchCount = 41;
        settings.m_eSpeed = Settings::kSpeedCrawl;
        settings.m_iCacheKey = 0;
        settings.iShowFPS = 1;
        settings.m_iSoundDot = 0;
        settings.m_iObserver = 1;
        settings.m_iImmortal = 1;
        settings.m_iGamePass = 1;
        settings.m_iMouse = 0;
    }

    // What the Data fields hold after a load that takes nothing from Data.
    static void expectDataDefaults(const Settings& settings) {
        EXPECT_EQ(settings.dataWord, 6u);
        EXPECT_EQ(settings.restoreState, 1);
        EXPECT_EQ(settings.soundEffects, 1);
        EXPECT_EQ(settings.confirmations, 1);
        EXPECT_EQ(settings.displayMode, kDisplayModeColor); // the emulated screen has 16 bits per pixel
        EXPECT_EQ(settings.reservedWord, 0);
        EXPECT_EQ(settings.secondsCounter, 0u);
        EXPECT_EQ(settings.launchCount, 0u);
    }

    // These are the named-value defaults; iBuildNum is checked apart, since an old format number
    // is kept while everything else falls back.
    static void expectNamedDefaults(const Settings& settings) {
        EXPECT_EQ(settings.m_eSpeed, 800);
        EXPECT_EQ(settings.m_iCacheKey, 1);
        EXPECT_EQ(settings.iShowFPS, 0);
        EXPECT_EQ(settings.m_iSoundDot, 1);
        EXPECT_EQ(settings.m_iObserver, 0);
        EXPECT_EQ(settings.m_iImmortal, 0);
        EXPECT_EQ(settings.m_iGamePass, 0);
        EXPECT_EQ(settings.m_iMouse, 1);
    }
};

// On a fresh key every load falls back, and the first save writes 380 bytes of records, 24 bytes
// of Data and 4 bytes for each of the nine names.
TEST_F(StoredSettings, AFirstRunGivesEveryDefaultAndItsExitStoresDataTheNineValuesAndTheRecords) {
    Settings settings;
    settings.load(key);
    ChampionsList champions;
    defaultChampionsList(&champions);
    EXPECT_FALSE(loadChampionsList(&champions));
    expectDataDefaults(settings);
    expectNamedDefaults(settings);
    // 16 is the format number that a save writes and a load accepts.
    EXPECT_EQ(settings.iBuildNum, 16);

    EXPECT_EQ(settings.save(key), ERROR_SUCCESS);
    EXPECT_EQ(saveChampionsList(&champions), ERROR_SUCCESS);
    restart();
    ASSERT_TRUE(stored(u"records"));
    EXPECT_EQ(stored(u"records")->size(), 380u);
    ASSERT_TRUE(stored(u"Data"));
    EXPECT_EQ(stored(u"Data")->size(), 24u);
    for (LPCWSTR name : kNamedValues) {
        ASSERT_TRUE(stored(name)) << std::string(name, name + lstrlenW(name));
        EXPECT_EQ(stored(name)->size(), 4u);
    }
}

TEST_F(StoredSettings, EveryFieldSurvivesASaveAndTheNextRunsLoad) {
    Settings saved;
    changeEverything(saved);
    saved.save(key);
    restart();

    Settings loaded;
    loaded.load(key);
    // The Data fields are compared as whole records, and the named values one by one.
    BYTE savedRecord[SettingsData::kRecordSize];
    BYTE loadedRecord[SettingsData::kRecordSize];
    saved.toRecord(savedRecord);
    loaded.toRecord(loadedRecord);
    EXPECT_EQ(Bytes(loadedRecord, loadedRecord + 24), Bytes(savedRecord, savedRecord + 24));
    EXPECT_EQ(loaded.m_eSpeed, Settings::kSpeedCrawl);
    EXPECT_EQ(loaded.m_iCacheKey, 0);
    EXPECT_EQ(loaded.iShowFPS, 1);
    EXPECT_EQ(loaded.m_iSoundDot, 0);
    EXPECT_EQ(loaded.m_iObserver, 1);
    EXPECT_EQ(loaded.m_iImmortal, 1);
    EXPECT_EQ(loaded.m_iGamePass, 1);
    EXPECT_EQ(loaded.m_iMouse, 0);
}

TEST_F(StoredSettings, TheLaunchCountRisesByOnePerRun) {
    // Each run loads the count, adds one and saves, so three runs read back 1, 2 and 3.
    for (uint32_t expected = 1; expected <= 3; ++expected) {
        run();
        Settings settings;
        settings.load(key);
        EXPECT_EQ(settings.launchCount, expected);
    }
}

// A stored format number of 15 makes the load ignore Data and every named value.
TEST_F(StoredSettings, AnOldFormatNumberIgnoresEverythingUntilTheNextSaveRewritesIt) {
    Settings previous;
    changeEverything(previous);
    previous.save(key);
    storeInt(u"iBuildNum", 15);
    restart();

    Settings settings;
    settings.load(key);
    // The old number itself is kept until the save.
    EXPECT_EQ(settings.iBuildNum, 15);
    expectDataDefaults(settings);
    expectNamedDefaults(settings);

    settings.save(key);
    restart();
    // The save rewrites 16 and the defaults: 800 is 0x0320, stored low byte first.
    EXPECT_EQ(stored(u"iBuildNum"), (Bytes{16, 0, 0, 0}));
    EXPECT_EQ(stored(u"m_eSpeed"), (Bytes{0x20, 0x03, 0, 0})); // 800
}

// 2 and 5 bytes both miss the 4-byte size, and nullopt leaves no format number at all.
TEST_F(StoredSettings, AFormatNumberOfTheWrongSizeOrNoneIgnoresEverything) {
    const std::optional<Bytes> cases[] = {Bytes{16, 0}, Bytes{16, 0, 0, 0, 0}, std::nullopt};
    for (const auto& buildNum : cases) {
        Settings previous;
        changeEverything(previous);
        previous.save(key);
        // The save above wrote a valid format number, so it is deleted before the case's own is
        // stored.
        HKEY opened = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, u"", 0, KEY_WRITE, nullptr, &opened, nullptr);
        RegDeleteValueW(opened, u"iBuildNum");
        RegCloseKey(opened);
        if (buildNum)
            store(u"iBuildNum", *buildNum);
        restart();

        Settings settings;
        settings.load(key);
        expectDataDefaults(settings);
        expectNamedDefaults(settings);
    }
}

TEST_F(StoredSettings, DataOfTheWrongSizeKeepsItsDefaultsWhileTheNamedValuesLoad) {
    // 23 and 25 bytes miss the 24-byte record; only the Data fields fall back, since the format
    // number still holds.
    for (size_t size : {23u, 25u}) {
        Settings previous;
        changeEverything(previous);
        previous.save(key);
        store(u"Data", Bytes(size, 0x01));
        restart();

        Settings settings;
        settings.load(key);
        // The 0x01 filler reaches no field, while m_eSpeed and m_iMouse still come back changed.
        expectDataDefaults(settings);
        EXPECT_EQ(settings.m_eSpeed, Settings::kSpeedCrawl) << size;
        EXPECT_EQ(settings.m_iMouse, 0) << size;
    }
}

TEST_F(StoredSettings, ANamedValueOfTheWrongSizeKeepsOnlyItsOwnDefault) {
    Settings previous;
    changeEverything(previous);
    previous.save(key);
    // With two bytes instead of four, only m_eSpeed falls back to 800, while launchCount 41 and
    // the other named values still load.
    store(u"m_eSpeed", Bytes{0xB0, 0x04});
    restart();

    Settings settings;
    settings.load(key);
    EXPECT_EQ(settings.m_eSpeed, 800);
    // m_iCacheKey and m_iMouse default to 1, so 0 here shows they loaded.
    EXPECT_EQ(settings.m_iCacheKey, 0);
    EXPECT_EQ(settings.m_iMouse, 0);
    EXPECT_EQ(settings.launchCount, 41u);
}

TEST_F(StoredSettings, StoredValuesAreTakenWithoutARangeCheck) {
    // The format number must match before any value is taken; 5000, 2 and -1 then load as they
    // are.
    storeInt(u"iBuildNum", 16);
    storeInt(u"m_eSpeed", 5000);
    storeInt(u"m_iMouse", 2);
    storeInt(u"m_iGamePass", -1);
    Settings settings;
    settings.load(key);
    EXPECT_EQ(settings.m_eSpeed, 5000);
    EXPECT_EQ(settings.m_iMouse, 2);
    EXPECT_EQ(settings.m_iGamePass, -1);
}

// Uneven values such as 0x0201 and 0x12345678 make byte order and placement show against the
// golden file.
TEST_F(StoredSettings, DataIsWrittenByteForByteAsTheGoldenFile) {
    Settings settings;
    settings.dataWord = 6;
    settings.restoreState = 1;
    settings.soundEffects = 0;
    settings.confirmations = 1;
    settings.displayMode = 62400;
    settings.reservedWord = 0x0201;
    settings.secondsCounter = 0x12345678;
    settings.launchCount = 258;
    settings.m_eSpeed = 1200;
    settings.save(key);
    restart();
    EXPECT_EQ(stored(u"Data"), goldenFile("settings-data.bin"));
    EXPECT_EQ(stored(u"m_eSpeed"), goldenFile("settings-value.bin"));
}

TEST_F(StoredSettings, TheGoldenFilesLoadIntoTheirFields) {
    // iBuildNum 16 is stored first, since without a valid format number nothing would load.
    storeInt(u"iBuildNum", 16);
    store(u"Data", goldenFile("settings-data.bin"));
    store(u"m_eSpeed", goldenFile("settings-value.bin"));
    Settings settings;
    settings.load(key);
    EXPECT_EQ(settings.dataWord, 6u);
    EXPECT_EQ(settings.restoreState, 1);
    EXPECT_EQ(settings.soundEffects, 0);
    EXPECT_EQ(settings.confirmations, 1);
    EXPECT_EQ(settings.displayMode, 62400);
    EXPECT_EQ(settings.reservedWord, 0x0201);
    EXPECT_EQ(settings.secondsCounter, 0x12345678u);
    EXPECT_EQ(settings.launchCount, 258u);
    EXPECT_EQ(settings.m_eSpeed, 1200);
}

TEST_F(StoredSettings, TheBytesWithoutMeaningInDataAreIgnoredWhenRead) {
    // Bytes 0 to 3 and byte 11 are overwritten; the load takes nothing from them, and the save
    // writes the golden bytes there again.
    Bytes record = goldenFile("settings-data.bin");
    record[0] = record[1] = record[2] = record[3] = 0xAB;
    record[11] = 0xCD;
    storeInt(u"iBuildNum", 16);
    store(u"Data", record);
    Settings settings;
    settings.load(key);
    settings.save(key);
    EXPECT_EQ(stored(u"Data"), goldenFile("settings-data.bin"));
}

} // namespace
