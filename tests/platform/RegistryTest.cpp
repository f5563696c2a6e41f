/*
 * Exercises a registry emulation that keeps HKEY_CURRENT_USER in a text file in the .reg format,
 * inside the folder named by NOMLET2_HOME. The Registry fixture gives every test a scratch folder;
 * write() sets a value through the Win32-style calls and saves at once, and read() asks for the
 * size before copying. registryReload() makes the store start over from the file, so a value read
 * after it proves the file kept it. ChangedFileCalls swaps the store's file calls and limits for
 * one scope and restores them when it ends. Forked children stand for a second copy of the program
 * sharing the folder.
 */
#include "platform/platform.h"

#include "platform/drivers/HeadlessSession.h"
#include "registry/RegFileFormat.h"
#include "registry/RegistryStore.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Most tests write under this key; open(), write() and read() use it when no path is given.
constexpr const char16_t* kGameKey = u"SOFTWARE\\BrakkelGames\\Nomlet2";
// Small enough that files near it are quick to make and read.
constexpr size_t kSmallSizeLimit = 256 * 1024;

// Byte i is seed + 7 * i modulo 256, so pattern(4) is 1, 8, 15, 22; since 7 is odd the first 256
// bytes all differ, and another seed gives other contents, which lets a test tell one write from
// another.
std::vector<BYTE> pattern(size_t size, BYTE seed = 1) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 7);
    return bytes;
}

// Widens each byte to one UTF-16 unit, which gives the right text only for ASCII input, the only
// input the tests pass.
std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The store's file calls, changed by a test and put back as they were at the end of its scope.
class ChangedFileCalls {
public:
    // Copies the whole set of calls at construction and writes the copy back in the destructor;
    // copying is deleted so the restore happens exactly once.
    ChangedFileCalls() : saved_(platform::registryFileCalls()) {}
    ~ChangedFileCalls() { platform::registryFileCalls() = saved_; }
    ChangedFileCalls(const ChangedFileCalls&) = delete;
    ChangedFileCalls& operator=(const ChangedFileCalls&) = delete;

    // Points at the live calls, so a change made through it takes effect at the very next store
    // call.
    platform::RegistryFileCalls* operator->() { return &platform::registryFileCalls(); }

private:
    platform::RegistryFileCalls saved_;
};

// Every test gets its own config directory and a store that has never seen it.
class Registry : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

    // A home inside the scratch folder; the scratch home puts the variable back at the end.
    void useHome(const fs::path& home) {
        home_ = home;
        // Overwrites any value already set; the reload then makes the store drop what it held and
        // use the new folder from its next call.
        setenv("NOMLET2_HOME", home.c_str(), 1);
        platform::registryReload();
    }

    fs::path file() const { return home_ / "registry.reg"; }

    // A missing file reads as an empty string, which the tests use to check that nothing has been
    // saved yet.
    std::string readText(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeText(const fs::path& path, const std::string& text) const {
        // Truncates the file; binary mode keeps \r\n and every other byte exactly as given.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Goes through RegCreateKeyExW, so it makes the key when it is missing; a failure is recorded,
    // but the test goes on with a null key.
    HKEY open(REGSAM access = KEY_WRITE, const char16_t* path = kGameKey) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, u"", 0, access, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    // Saves right after the close, so the file holds the value when this returns.
    void write(const char16_t* name, const std::vector<BYTE>& bytes, DWORD type = REG_BINARY) {
        HKEY key = open();
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        platform::saveRegistryChanges();
    }

    // The value's bytes as the game reads them: size query first, then a buffer of that size.
    std::optional<std::vector<BYTE>> read(const char16_t* name, const char16_t* path = kGameKey) {
        HKEY key = open(KEY_READ, path);
        DWORD size = 0;
        std::optional<std::vector<BYTE>> bytes;
        // The first call fails for a missing value and leaves nullopt; a value of zero bytes gives
        // an empty vector instead, so the two cases stay apart.
        if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            bytes.emplace(size);
            EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, bytes->data(), &size), ERROR_SUCCESS);
        }
        RegCloseKey(key);
        return bytes;
    }

    testsupport::ScratchHome scratch_;
    // Members start in the order declared, so scratch_ exists before root_ reads its path, and
    // home_ starts as root_.
    const fs::path root_ = scratch_.path();
    fs::path home_ = root_;
};

TEST_F(Registry, ValuesSurviveAReloadWithTheirTypesAndBytes) {
    // The number 16 as four bytes stored as REG_DWORD, to show that the type survives as well as
    // the bytes.
    std::vector<BYTE> build = {16, 0, 0, 0};
    write(u"Data", pattern(24));
    write(u"iBuildNum", build, REG_DWORD);
    platform::registryReload();

    EXPECT_EQ(read(u"Data"), pattern(24));
    HKEY key = open(KEY_READ);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // A null buffer makes this a query of type and size alone.
    EXPECT_EQ(RegQueryValueExW(key, u"iBuildNum", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);

    std::string text = readText(file());
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n"), std::string::npos) << text;
    // The type number goes in the parentheses and each byte is two hex digits: REG_DWORD is 4, and
    // 16 is written 10.
    EXPECT_NE(text.find("\"iBuildNum\"=hex(4):10,00,00,00\n"), std::string::npos) << text;
}

TEST_F(Registry, ValuesOfAnySizeReadBackExactlyAsStored) {
    // Each size is also the seed, so a value returned under another size's name would not match.
    const size_t sizes[] = {0, 1, 2, 23, 24, 25, 379, 380, 4000};
    for (size_t size : sizes)
        write(ascii("size" + std::to_string(size)).c_str(), pattern(size, static_cast<BYTE>(size)));
    platform::registryReload();
    for (size_t size : sizes)
        EXPECT_EQ(read(ascii("size" + std::to_string(size)).c_str()), pattern(size, static_cast<BYTE>(size)))
            << size << " bytes";
    // Long values wrap, so the file stays readable.
    std::istringstream lines(readText(file()));
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Registry, AChangeIsSeenAtOnceAndReachesTheFileAtTheNextSaveNotWhenTheKeyCloses) {
    HKEY key = open();
    std::vector<BYTE> bytes = pattern(16);
    // The key stays open, to show the new value reads back through the same handle before anything
    // is saved.
    ASSERT_EQ(RegSetValueExW(key, u"veskhidden", 0, REG_BINARY, bytes.data(), 16), ERROR_SUCCESS);
    std::vector<BYTE> seen(16);
    DWORD size = 16;
    EXPECT_EQ(RegQueryValueExW(key, u"veskhidden", nullptr, nullptr, seen.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(seen, bytes);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Closing the key does not save, so the file is as it was; here it has not even been made.
    EXPECT_EQ(readText(file()).find("veskhidden"), std::string::npos);
    platform::saveRegistryChanges();
    EXPECT_NE(readText(file()).find("\"veskhidden\"=hex:"), std::string::npos);
}

TEST_F(Registry, TheConfigFolderIsCreatedOwnerOnlyOnTheFirstWrite) {
    // Two levels that do not exist yet, so the first save has to make both.
    useHome(root_ / "new" / "home");
    write(u"veskgameover", {1});
    struct stat info;
    ASSERT_EQ(stat(home_.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits: the folder must be 0700 and the file 0600,
    // so no other user can read either.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Registry, ASizeQueryAnswersTheStoredSizeAndTypeWithoutCopying) {
    write(u"records", pattern(380));
    HKEY key = open(KEY_READ);
    DWORD size = 0;
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueExW(key, u"records", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 380u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // Both type and size may be null; the call still reports that the value exists.
    EXPECT_EQ(RegQueryValueExW(key, u"records", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    size = 99;
    EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, ATooSmallBufferGetsMoreDataAndTheSizeButNoBytes) {
    write(u"Data", pattern(24));
    HKEY key = open(KEY_READ);
    std::vector<BYTE> buffer(23, 0xEE);
    DWORD size = 23;
    DWORD type = REG_NONE;
    // 23 bytes is one short of the 24 stored: the call fails with ERROR_MORE_DATA, sets size to 24
    // and the type, and every byte of the buffer keeps its 0xEE.
    EXPECT_EQ(RegQueryValueExW(key, u"Data", nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(buffer, std::vector<BYTE>(23, 0xEE));
    RegCloseKey(key);
}

TEST_F(Registry, AnExactOrLargerBufferGetsTheBytesAndTheStoredSize) {
    write(u"Data", pattern(24));
    HKEY key = open(KEY_READ);
    // An exact fit and a larger buffer both get the 24 bytes and a size of 24; the bytes past 24
    // keep their 0xEE.
    for (DWORD capacity : {24u, 40u}) {
        std::vector<BYTE> buffer(capacity, 0xEE);
        DWORD size = capacity;
        EXPECT_EQ(RegQueryValueExW(key, u"Data", nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(size, 24u);
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 24), pattern(24));
        EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 24, buffer.end()),
                  std::vector<BYTE>(capacity - 24, 0xEE));
    }
    RegCloseKey(key);
}

TEST_F(Registry, OpeningForReadingCreatesTheKeyAndItsParents) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // KEY_READ access still makes the key and every missing parent.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The key holds no value, yet after the reload it must open as an existing key, so a key with
    // no values is kept too.
    platform::registryReload();

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    HKEY parent = nullptr;
    // Opening the parent and then the child by a path relative to it reaches the key, so each
    // level was made.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\BrakkelGames", 0, KEY_READ, &parent),
              ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, u"Nomlet2", 0, KEY_READ, &child), ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(Registry, OpeningAMissingKeyFailsAndCreatesNothing) {
    // A non-null starting value shows that a failed open sets the result to null.
    HKEY key = reinterpret_cast<HKEY>(uintptr_t(0x1234));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Even the first level is missing, and the failed opens make no file.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Registry, KeyPathsAndValueNamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    write(u"iBuildNum", {16, 0, 0, 0});
    // The key path and the value name differ from the stored spelling only in case.
    EXPECT_EQ(read(u"IBUILDNUM", u"software\\brakkelgames\\NOMLET2"), (std::vector<BYTE>{16, 0, 0, 0}));

    // A new subkey under the existing key: the existing levels keep their first spelling, and only
    // Extra is spelled as given here.
    HKEY key = open(KEY_WRITE, u"SOFTWARE\\BRAKKELGAMES\\nomlet2\\Extra");
    BYTE seventeen = 17;
    // 17 appears in the file as hex:11, and the 18 written next as hex:12.
    EXPECT_EQ(RegSetValueExW(key, u"IBUILDNUM", 0, REG_BINARY, &seventeen, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    // Replaces the value stored as iBuildNum without changing the spelling of its name.
    write(u"ibuildnum", {18});
    platform::registryReload();

    EXPECT_EQ(read(u"iBuildNum"), (std::vector<BYTE>{18}));
    std::string text = readText(file());
    EXPECT_NE(
        text.find("[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2\\Extra]\n\"IBUILDNUM\"=hex:11\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\"iBuildNum\"=hex:12\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ibuildnum"), std::string::npos) << text;
}

TEST_F(Registry, NamesWithQuotesBackslashesAndNonAsciiTextRoundTrip) {
    // An empty name and @ are different values and must each come back as written, as must a name
    // that looks like a line of the file.
    const char16_t* names[] = {u"say \"hi\"", u"back\\slash", u"M\u00fcller \u6c34 \U0001F600",
                               u"",           u"@",           u"x=hex:00"};
    for (size_t i = 0; i < std::size(names); ++i)
        write(names[i], pattern(3, static_cast<BYTE>(i)));
    write(u"deep", {7}, REG_BINARY);
    HKEY key = open(KEY_WRITE, u"SOFTWARE\\Gr\u00fc\u00dfe\\[odd] key");
    BYTE one = 1;
    // A null name sets the key's default value, which reads back below under the empty name.
    EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::registryReload();

    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(read(names[i]), pattern(3, static_cast<BYTE>(i))) << i;
    EXPECT_EQ(read(u"", u"SOFTWARE\\Gr\u00fc\u00dfe\\[odd] key"), (std::vector<BYTE>{1}));
    // The non-ASCII name is written into the file as UTF-8.
    EXPECT_NE(readText(file()).find("M\xc3\xbcller"), std::string::npos);
}

TEST_F(Registry, NamesThatCannotBeStoredAsOneLineAreRefused) {
    HKEY key = open();
    BYTE one = 1;
    // A lone high surrogate with no low one after it cannot be turned into UTF-8.
    const char16_t lone[] = {u'a', char16_t(0xD800), 0};
    // A line break or a tab would split or spoil a line of the file, so value names and key names
    // holding them are both refused.
    for (const char16_t* name : {u"two\nlines", u"tab\there", lone}) {
        EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, &one, 1), ERROR_INVALID_PARAMETER);
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyExW(key, name, 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr),
                  ERROR_INVALID_PARAMETER);
    }
    // A null data pointer with a nonzero size is refused as well.
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, ADeletedValueStaysGoneAfterAReload) {
    write(u"keep", {1});
    write(u"drop", {2});
    HKEY key = open();
    // Deleting matches names without regard to case; the second delete finds nothing left to
    // remove.
    EXPECT_EQ(RegDeleteValueW(key, u"DROP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"drop"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // No save follows the delete, yet the reload must not bring the value back from the file.
    platform::registryReload();
    EXPECT_EQ(read(u"drop"), std::nullopt);
    EXPECT_EQ(read(u"keep"), (std::vector<BYTE>{1}));
}

TEST_F(Registry, NullStaleAndForeignKeysFailQuietly) {
    HKEY stale = open();
    RegCloseKey(stale);
    HKEY live = open();
    // Null, a closed handle, small numbers, and an address a fixed step past a live handle: each
    // must be rejected without being used.
    const HKEY bad[] = {nullptr, stale, reinterpret_cast<HKEY>(uintptr_t(1)),
                        reinterpret_cast<HKEY>(uintptr_t(0x10000)),
                        reinterpret_cast<HKEY>(reinterpret_cast<uintptr_t>(live) + 0x10000)};
    for (HKEY key : bad) {
        BYTE data[4] = {};
        DWORD size = sizeof data;
        HKEY sub = nullptr;
        EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, data, size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, data, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValueW(key, u"v"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyExW(key, u"x", 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegOpenKeyExW(key, u"x", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
        // A failed create or open leaves the result null.
        EXPECT_EQ(sub, nullptr);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
    // A null result pointer counts as a bad parameter, not a bad handle.
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0, KEY_WRITE, nullptr, nullptr, nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(live), ERROR_SUCCESS);
    // None of these calls makes a copy of the file as damaged.
    EXPECT_FALSE(fs::exists(root_ / "registry.reg.bad"));
}

TEST_F(Registry, AHandWrittenFileIsRead) {
    // What hand-written files hold: a ; comment, a blank line, CRLF ends, spaces around = and
    // after commas, a value wrapped with a trailing backslash, an empty value, and @ for the
    // default value.
    writeText(file(), "; my settings\r\n"
                      "\r\n"
                      "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\r\n"
                      "  \"iBuildNum\" = hex(4):10, 00,00,00\r\n"
                      "\"Data\"=hex:01,02,\\\r\n"
                      "    03,04\r\n"
                      "\"empty\"=hex:\r\n"
                      "@=hex(0):\r\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"iBuildNum"), (std::vector<BYTE>{16, 0, 0, 0}));
    EXPECT_EQ(read(u"Data"), (std::vector<BYTE>{1, 2, 3, 4}));
    EXPECT_EQ(read(u"empty"), std::vector<BYTE>());
    // A null name reads the default value, written here as @.
    EXPECT_EQ(read(nullptr), std::vector<BYTE>());
    // A file of this shape is read without a single message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every case has a good value before and after the damage, and one message naming the damaged line.
TEST_F(Registry, ADamagedLineIsLeftOutWithOneMessageAndEveryGoodValueStays) {
    // The damage is always the file's third line, after the key line and before.
    const std::string head = "[HKEY_CURRENT_USER\\X]\n\"before\"=hex:01\n";
    const std::string tail = "\"after\"=hex:02\n";
    struct Case {
        std::string damage;
        int line;
    };
    const Case cases[] = {
        {"this is not a settings file\n", 3},
        {"\"Data\"=hex:0\n", 3},                             // a torn byte
        {"\"Da\xff\"=hex:01\n", 3},                          // not UTF-8
        {"\"Data=hex:01\n", 3},                              // an open quote
        {"\"Data\"=dword:00000001\n", 3},                    // a form we do not write
        {std::string("\0\0\0\0\n", 5), 3},                   // zeros after a crash of another writer
        {"\"Data\"=hex:01,\\\n  02,\\\n  0\n", 3},           // a wrapped value, torn on its last line
        {"[\n", 3},                                          // a key line without its end
        {"\"x\"=hex:" + std::string(300000, '0') + "\n", 3}, // longer than any line we write
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.substr(0, 40));
        // A key line left out takes its values along, so "after" sits under a key line of its own.
        bool keyDamage = c.damage.starts_with("[");
        writeText(file(), head + c.damage + (keyDamage ? "[HKEY_CURRENT_USER\\X]\n" : "") + tail);
        // The message is expected in the capture started after this reload, so the file is read
        // when the read below first needs it.
        platform::registryReload();
        testing::internal::CaptureStderr();
        EXPECT_EQ(read(u"before", u"X"), (std::vector<BYTE>{1}));
        EXPECT_EQ(read(u"after", u"X"), (std::vector<BYTE>{2}));
        std::string error = testing::internal::GetCapturedStderr();
        // One line for each damaged line, even when the damage spans the three lines of a wrapped
        // value.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_NE(error.find(file().string() + " line " + std::to_string(c.line) + " "), std::string::npos)
            << error;
    }
}

TEST_F(Registry, AValueEndingWithTheFileAndAValueBeforeAnyKeyAreLeftOutAlone) {
    writeText(file(), "\"early\"=hex:09\n[HKEY_CURRENT_USER\\X]\n\"good\"=hex:01\n\"torn\"=hex:01,\\\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"good", u"X"), (std::vector<BYTE>{1}));
    // The torn value is dropped, not kept with the bytes it has.
    EXPECT_EQ(read(u"torn", u"X"), std::nullopt);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(" line 1 "), std::string::npos) << error;
    EXPECT_NE(error.find(" line 4 "), std::string::npos) << error;
}

TEST_F(Registry, AByteOrderMarkAndCrlfLineEndsAreAccepted) {
    // A UTF-8 byte order mark at the start, and CRLF ends, even inside a wrapped value.
    writeText(file(), "\xEF\xBB\xBF[HKEY_CURRENT_USER\\X]\r\n\"v\"=hex:01,\\\r\n  02\r\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"v", u"X"), (std::vector<BYTE>{1, 2}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Registry, AFileWithManyDamagedLinesGivesABoundedNumberOfMessages) {
    std::string text = "[HKEY_CURRENT_USER\\X]\n";
    for (int i = 0; i < 5000; ++i)
        text += "junk\n";
    writeText(file(), text + "\"v\"=hex:07\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"v", u"X"), (std::vector<BYTE>{7}));
    std::string error = testing::internal::GetCapturedStderr();
    // At most eleven lines: ten name damaged lines and one counts the rest, 5000 - 10 = 4990.
    EXPECT_LE(std::count(error.begin(), error.end(), '\n'), 11) << error;
    EXPECT_NE(error.find("4990 more"), std::string::npos) << error;
}

TEST_F(Registry, LinesEndingInCrlfALoneCrOrAMixOfLineEndsKeepEveryValue) {
    write(u"Data", pattern(24));
    write(u"records", pattern(380)); // wraps over several lines
    write(u"iBuildNum", {16, 0, 0, 0}, REG_DWORD);
    const std::string saved = readText(file());
    // Each newline of the saved file becomes CRLF, a lone CR, or in turn CR, LF and CRLF.
    const std::vector<std::string> styles[] = {{"\r\n"}, {"\r"}, {"\r", "\n", "\r\n"}};
    for (const std::vector<std::string>& ends : styles) {
        std::string text;
        size_t line = 0;
        for (char c : saved)
            text += c == '\n' ? ends[line++ % ends.size()] : std::string(1, c);
        SCOPED_TRACE(text.substr(0, 120));
        writeText(file(), text);
        platform::registryReload();
        testing::internal::CaptureStderr();
        EXPECT_EQ(read(u"Data"), pattern(24));
        EXPECT_EQ(read(u"records"), pattern(380));
        EXPECT_EQ(read(u"iBuildNum"), (std::vector<BYTE>{16, 0, 0, 0}));
        // The write saves over the rewritten file, which must happen without a message or a copy
        // kept as damaged.
        write(u"Data", pattern(24, 5));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(fs::exists(home_ / "registry.reg.bad"));
    }
}

TEST_F(Registry, AFileWithTextButNoKeyIsKeptAsDamagedWhileABlankOneIsNot) {
    struct Case {
        std::string text;
        bool holdsNoKey; // said so in the message
        bool kept;       // as registry.reg.bad
    };
    // A comment alone is text but no key; a line that is not a comment is a damaged line; an empty
    // file or one of blank lines is just an empty store.
    const Case cases[] = {
        {"; a note and nothing else\n", true, true},
        {"nothing of a settings file", false, true}, // a damaged line, told as such
        {"", false, false},
        {"\n \t\r\n", false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        // Each case gets a fresh folder named by its index, so a copy kept in one case cannot
        // affect the next.
        useHome(root_ / std::to_string(i));
        // useHome does not make the folder, and writeText needs it.
        fs::create_directory(home_);
        writeText(file(), c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(read(u"Data"), std::nullopt);
        // The copy is kept as registry.reg.bad when this write replaces the file.
        write(u"Data", pattern(24));
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(error.find(" holds no key or value that can be read") != std::string::npos, c.holdsNoKey)
            << error;
        ASSERT_EQ(fs::exists(home_ / "registry.reg.bad"), c.kept) << error;
        if (c.kept) {
            // The kept copy holds the original bytes unchanged.
            EXPECT_EQ(readText(home_ / "registry.reg.bad"), c.text);
        }
    }
}

TEST_F(Registry, AStoreNearTheReadLimitIsWrittenBackWithinIt) {
    ChangedFileCalls calls;
    calls->sizeLimit = kSmallSizeLimit;
    // Written by another tool: no header, no blank lines, each value on one line. Laid out as the store
    // lays out its own files, the same settings would pass the limit.
    std::string bytes;
    // 1000 bytes as 00,01,...,09,00,...: the first takes two characters and each later one three,
    // 2999 in all.
    for (int i = 0; i < 1000; ++i)
        bytes += (i ? ",0" : "0") + std::to_string(i % 10);
    std::string text;
    int keys = 0;
    for (;;) {
        std::string entry =
            "[HKEY_CURRENT_USER\\X\\k" + std::to_string(keys) + "]\n\"v\"=hex:" + bytes + "\n";
        // Each entry is 3033 characters for k0 to k9 and 3034 after, so 86 keys fit within 262144
        // and the last one is k85.
        if (text.size() + entry.size() > kSmallSizeLimit)
            break;
        text += entry;
        ++keys;
    }
    writeText(file(), text);
    platform::registryReload();
    const std::u16string last = u"X\\k" + ascii(std::to_string(keys - 1));
    testing::internal::CaptureStderr();
    HKEY key = open(KEY_WRITE, u"X\\k0");
    std::vector<BYTE> changed = pattern(1000, 9);
    // The new value has the same size as the old, so the settings grow no larger; only the layout
    // of the save could push the file past the limit.
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, changed.data(), 1000), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::saveRegistryChanges();

    // The save must lay the file out compactly enough to stay within the limit it reads by.
    EXPECT_LE(fs::file_size(file()), kSmallSizeLimit);
    platform::registryReload();
    EXPECT_EQ(read(u"v", u"X\\k0"), changed);
    std::optional<std::vector<BYTE>> unchanged = read(u"v", last.c_str());
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->size(), 1000u);
    // Neither the save nor the reload reports any problem.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(home_ / "registry.reg.bad"));
}

TEST_F(Registry, SettingsBeyondTheReadLimitAreNotWrittenAndTheFileStaysAsItWas) {
    ChangedFileCalls calls;
    calls->sizeLimit = kSmallSizeLimit;
    write(u"Data", pattern(24));
    const std::string before = readText(file());
    // Each byte takes three characters in the file.
    const std::vector<BYTE> big = pattern(4000);
    // 262144 / 12000 is 21; one more gives 22 values of 4000 bytes, 264000 characters of bytes
    // alone, past the limit.
    const size_t values = kSmallSizeLimit / (3 * big.size()) + 1;
    HKEY key = open();
    // Set without a save, so the only save is the one checked below.
    for (size_t i = 0; i < values; ++i)
        EXPECT_EQ(RegSetValueExW(key, ascii("big" + std::to_string(i)).c_str(), 0, REG_BINARY, big.data(),
                                 static_cast<DWORD>(big.size())),
                  ERROR_SUCCESS);
    RegCloseKey(key);
    testing::internal::CaptureStderr();
    EXPECT_NE(platform::RegistryStore::instance().save(), ERROR_SUCCESS);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("more than 256 KB"), std::string::npos) << error;
    // The failed save leaves the old file byte for byte.
    EXPECT_EQ(readText(file()), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // No temporary file is left beside it.
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg"}));
}

TEST(RegFile, AMillionDamagedLinesAreCountedWithOnlyTheFirstFewKeptAsTexts) {
    std::string text = "[HKEY_CURRENT_USER\\X]\n";
    constexpr size_t kLines = 1000000;
    for (size_t i = 0; i < kLines; ++i)
        text += "x\n";
    text += "\"v\"=hex:07\n";
    platform::RegistryData data;
    // Parses the text straight into data, with no store or file involved.
    platform::RegFileReading reading = platform::parseRegFile(text, data);
    // Every one of the million lines is counted as left out.
    EXPECT_EQ(reading.linesLeftOut, kLines);
    ASSERT_EQ(reading.problems.size(), platform::kMaxNamedProblems);
    EXPECT_EQ(reading.problems.back().line, 1 + platform::kMaxNamedProblems);
    // The value after all the damage is still found under the key's full path.
    EXPECT_NE(data.findValue(u"HKEY_CURRENT_USER\\X", u"v"), nullptr);
}

TEST_F(Registry, AKeyLineTooDeepIsLeftOutQuicklyWithItsValues) {
    std::string deep = "[HKEY_CURRENT_USER";
    for (int i = 0; i < 100000; ++i)
        deep += "\\a";
    writeText(file(), deep + "]\n\"lost\"=hex:01\n[HKEY_CURRENT_USER\\X]\n\"kept\"=hex:02\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"kept", u"X"), (std::vector<BYTE>{2}));
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("line 1 names a key more than 512 levels deep"), std::string::npos) << error;
    // The value dropped with its key adds no line of its own.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST_F(Registry, KeysAndValuesBeyondTheFileLimitsAreRefusedSoTheyAreNeverLostOnReading) {
    std::u16string deep = u"SOFTWARE";
    // SOFTWARE plus 600 levels makes 601, more than the 512 levels the file can hold.
    for (int i = 0; i < 600; ++i)
        deep += u"\\k";
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, deep.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
    key = open();
    // 64 * 1024 + 1 = 65537 bytes, one past the largest value.
    std::vector<BYTE> huge(64 * 1024 + 1);
    EXPECT_EQ(RegSetValueExW(key, u"huge", 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
              ERROR_INVALID_PARAMETER);
    // 16384 units, one past the longest name; this call fails on the name alone, since its one
    // byte of data is fine.
    std::u16string longName(16384, u'n');
    EXPECT_EQ(RegSetValueExW(key, longName.c_str(), 0, REG_BINARY, huge.data(), 1), ERROR_INVALID_PARAMETER);
    // The largest of both still reads back.
    longName.pop_back();
    huge.pop_back();
    EXPECT_EQ(
        RegSetValueExW(key, longName.c_str(), 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
    platform::registryReload();
    // A name of 16383 units with 65536 bytes comes back whole after a reload.
    EXPECT_EQ(read(longName.c_str()), huge);
}

TEST_F(Registry, TheDamagedFileIsKeptAtTheNextWriteNeverOverAnEarlierKeptCopy) {
    // Each text holds a line that cannot be read, so each file is kept when it is replaced.
    const std::string first = "[HKEY_CURRENT_USER\\SOFTWARE]\ngarbage\n";
    const std::string second = "[HKEY_CURRENT_USER\\SOFTWARE]\nmore garbage\n";
    writeText(file(), first);
    testing::internal::CaptureStderr();
    write(u"Data", pattern(24));
    // The first write after loading the damaged file keeps it as registry.reg.bad.
    EXPECT_EQ(readText(home_ / "registry.reg.bad"), first);

    writeText(file(), second);
    // The reload makes the store read the newly damaged file.
    platform::registryReload();
    write(u"Data", pattern(24, 3));
    std::string error = testing::internal::GetCapturedStderr();
    // The earlier copy is not overwritten; the new one takes the next free name,
    // registry.reg.bad.1.
    EXPECT_EQ(readText(home_ / "registry.reg.bad"), first);
    EXPECT_EQ(readText(home_ / "registry.reg.bad.1"), second);
    EXPECT_NE(error.find("kept as " + (home_ / "registry.reg.bad.1").string()), std::string::npos) << error;
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24, 3));
}

TEST_F(Registry, AFolderInPlaceOfTheFileIsReportedAndMovedAsideAtTheNextWrite) {
    // A folder stands where the file should be.
    fs::create_directory(file());
    testing::internal::CaptureStderr();
    // Reading finds no value rather than failing.
    EXPECT_EQ(read(u"Data"), std::nullopt);
    write(u"Data", pattern(24));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(file().string()), std::string::npos);
    // The folder itself is moved to the .bad name, not removed.
    EXPECT_TRUE(fs::is_directory(home_ / "registry.reg.bad"));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
}

TEST_F(Registry, AWriteInterruptedBeforeTheRenameLosesNothingAndItsLeftoverIsCleared) {
    write(u"Data", pattern(24));
    const std::string saved = readText(file());
    // Crashes after writing part of the temporary file and before the rename.
    for (const char* leftover : {"registry.reg.tmp", "registry.reg.tmp.Ab12Cd"})
        writeText(home_ / leftover, saved.substr(0, saved.size() / 2));
    // Two leftovers, one without a suffix and one with, each holding half the saved file, are
    // there when the store starts over.
    platform::registryReload();

    testing::internal::CaptureStderr();
    // The half-written leftovers are never read; the real file is.
    EXPECT_EQ(read(u"Data"), pattern(24));
    write(u"records", pattern(380));
    // Clearing them gives no message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the settings file remains: both leftovers are gone.
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg"}));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
    EXPECT_EQ(read(u"records"), pattern(380));
}

TEST_F(Registry, ALinkAtATemporaryNameIsNeverFollowed) {
    const fs::path outside = root_ / "outside.txt";
    writeText(outside, "keep me");
    // A link sits at the plain temporary name, pointing at a file outside the folder.
    fs::create_symlink(outside, home_ / "registry.reg.tmp");
    write(u"Data", pattern(24));
    // The file the link pointed at keeps its text, so the save did not write through the link.
    EXPECT_EQ(readText(outside), "keep me");
    EXPECT_NE(readText(file()).find("\"Data\""), std::string::npos);
}

TEST_F(Registry, ALinkedSettingsFileIsWrittenThroughAndStaysALinkAndItsTargetKeepsItsMode) {
    const fs::path elsewhere = root_ / "dotfiles";
    fs::create_directory(elsewhere);
    writeText(elsewhere / "nomlet2.reg",
              "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n");
    ASSERT_EQ(chmod((elsewhere / "nomlet2.reg").c_str(), 0644), 0);
    // The settings file is a link to a 0644 file in another folder.
    fs::create_symlink(elsewhere / "nomlet2.reg", file());
    write(u"Data", pattern(24));
    // The save writes the target, and the link stays a link instead of being replaced by a file.
    EXPECT_TRUE(fs::is_symlink(file()));
    struct stat info;
    ASSERT_EQ(stat((elsewhere / "nomlet2.reg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "the target keeps the mode its owner gave it";
    std::string text = readText(elsewhere / "nomlet2.reg");
    // The value already in the target is kept beside the new one.
    EXPECT_NE(text.find("\"old\"=hex:05"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Data\""), std::string::npos) << text;
    platform::registryReload();
    EXPECT_EQ(read(u"old"), (std::vector<BYTE>{5}));
}

// A dotfiles manager may link to a file it has not made yet: the first save makes it, owner-only as a
// new store is, and the link stays.
TEST_F(Registry, ALinkToAFileNotMadeYetIsWrittenThroughAndTheFileIsMadeOwnerOnly) {
    struct Case {
        const char* name;
        bool absolute;
        bool throughASecondLink;
    };
    const Case cases[] = {
        {"absolute", true, false},
        {"relative", false, false},
        {"relative-through-a-second-link", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = root_ / c.name;
        fs::create_directories(root / "home");
        fs::create_directory(root / "dotfiles");
        const fs::path target = root / "dotfiles" / "nomlet2.reg";
        // A relative target resolves from the folder holding the link, home, so ../dotfiles leads
        // to root/dotfiles.
        fs::path to = c.absolute ? target : fs::path("../dotfiles/nomlet2.reg");
        if (c.throughASecondLink) {
            // The second link, in home, points where registry.reg would; registry.reg then points
            // at it by a relative name.
            fs::create_symlink(to, root / "home" / "middle");
            to = "middle";
        }
        fs::create_symlink(to, root / "home" / "registry.reg");
        useHome(root / "home");
        testing::internal::CaptureStderr();
        write(u"Data", pattern(24));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(fs::is_symlink(file()));
        struct stat info;
        // lstat on the target checks that a regular file was made there, not another link.
        ASSERT_EQ(lstat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_NE(readText(target).find("\"Data\""), std::string::npos);
        platform::registryReload();
        EXPECT_EQ(read(u"Data"), pattern(24));
    }
}

// A link at the store is followed only when the running user made it, and every link after it, and it
// ends at a file of theirs or at nothing yet in a folder of theirs. Any other is set aside like a file
// that cannot be used, the settings are saved in the folder, and nothing where it led is made, changed
// or kept aside. Root, who runs these tests, is no exception.
TEST_F(Registry, ALinkTheUserDidNotMakeOrCannotUseIsSetAsideAndNothingWhereItLedIsTouched) {
    constexpr uid_t kOtherUser = 65534; // nobody
    enum class End { File, Nothing, MissingFolder, Fifo };
    struct Case {
        const char* name;
        const char* why;             // what the message says of the link
        End end;                     // what the link leads to
        std::optional<uid_t> linker; // who made the link, when not the running user
        std::optional<uid_t> owner;  // whose the file or the folder it leads to is, when not the user's
        bool throughAMiddleLink;     // by way of a second link, made by linker
    };
    const Case cases[] = {
        {"another user's link", "is a link another user made", End::File, kOtherUser, std::nullopt, false},
        {"a link to another user's file", "is a link to a file of another user", End::File, std::nullopt,
         kOtherUser, false},
        {"a link to nothing in another user's folder", "is a link into a folder of another user",
         End::Nothing, std::nullopt, kOtherUser, false},
        {"a link through another user's link", "is a link through a link another user made", End::File,
         kOtherUser, std::nullopt, true},
        {"a link into a missing folder", "is a link that leads nowhere", End::MissingFolder, std::nullopt,
         std::nullopt, false},
        {"a link to a FIFO", "is a link to something that is not a settings file", End::Fifo, std::nullopt,
         std::nullopt, false},
    };
    // Counts cases passed over because they need root to give files to another user.
    int needRoot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // chown and lchown to another user need root, so without it only the cases that need
        // neither run.
        if ((c.linker || c.owner) && geteuid() != 0) {
            ++needRoot;
            continue;
        }
        const fs::path home = root_ / c.name / "home";
        const fs::path outside = root_ / c.name / "outside";
        fs::create_directories(home);
        fs::create_directories(outside);
        // For MissingFolder the target lies under a folder that is never made.
        const fs::path target = (c.end == End::MissingFolder ? outside / "missing" : outside) / "nomlet2.reg";
        const std::string old = "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n";
        if (c.end == End::Fifo) {
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        }
        if (c.end == End::File)
            writeText(target, old);
        if (c.owner) {
            // For End::Nothing the target does not exist, so the folder it would be in is the one
            // given away.
            ASSERT_EQ(chown((c.end == End::Nothing ? outside : target).c_str(), *c.owner, *c.owner), 0);
        }
        fs::path link = home / "registry.reg";
        // With a middle link, registry.reg points at middle and middle at the target, so link now
        // names middle, the link lchown gives away below.
        if (c.throughAMiddleLink) {
            fs::create_symlink("middle", link);
            link = home / "middle";
        }
        fs::create_symlink(target, link);
        if (c.linker) {
            ASSERT_EQ(lchown(link.c_str(), *c.linker, *c.linker), 0);
        }
        // What the outside folder holds beforehand, to show afterwards that nothing there was
        // made, moved or removed.
        const std::vector<std::string> before = testsupport::entriesOf(outside);
        useHome(home);

        testing::internal::CaptureStderr();
        // The target's old value must not be read through the link.
        EXPECT_EQ(read(u"old"), std::nullopt) << "read through the link";
        write(u"Data", pattern(24));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(file().string() + " " + c.why), std::string::npos) << said;
        EXPECT_NE(said.find("moved aside to " + (home / "registry.reg.bad").string()), std::string::npos)
            << said;
        // The link was set aside and the save went on, so no message says it could not save.
        EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
        // The link itself is what was moved aside.
        EXPECT_TRUE(fs::is_symlink(home / "registry.reg.bad"));
        struct stat store {};
        // In its place the save made a regular owner-only file.
        ASSERT_EQ(lstat(file().c_str(), &store), 0);
        EXPECT_TRUE(S_ISREG(store.st_mode));
        EXPECT_EQ(store.st_mode & 0777, 0600u);
        EXPECT_EQ(testsupport::entriesOf(outside), before) << "something made or moved where the link led";
        if (c.end == End::File) {
            EXPECT_EQ(readText(target), old);
        }
        platform::registryReload();
        EXPECT_EQ(read(u"Data"), pattern(24));
    }
    // Skipped only after the loop, so every case that needs no root still ran.
    if (needRoot > 0)
        GTEST_SKIP() << needRoot << " cases need root to make files of another user";
}

TEST_F(Registry, AFifoInPlaceOfTheFileNeitherHangsTheStartNorIsWrittenInto) {
    // A FIFO in the file's place: a plain open for reading would block until a writer came.
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"Data"), std::nullopt);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("is not a settings file"), std::string::npos) << error;
    // Reading gives exactly one message.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    testing::internal::CaptureStderr();
    write(u"Data", pattern(24));
    // The write's messages are caught only to keep them off the output.
    testing::internal::GetCapturedStderr();
    struct stat info;
    ASSERT_EQ(lstat((home_ / "registry.reg.bad").c_str(), &info), 0);
    // The FIFO is moved aside as it is, neither read nor written.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
}

// Counts the lock waits of the saves in its scope and makes each one short. The loop tries a failed
// save again after every message, the most it could ever try.
class CountedLockWaits {
public:
    // calls_ is built before this body runs, so it holds the calls as they were and puts all three
    // back when this object goes out of scope.
    CountedLockWaits() {
        original() = calls_->waitForLock;
        waits() = 0;
        // Captures nothing so it converts to the plain function pointer the calls hold; hence the
        // count and the saved call live in function-local statics.
        calls_->waitForLock = [](int fd, std::chrono::milliseconds wait) {
            ++waits();
            return original()(fd, wait);
        };
        calls_->lockWait = std::chrono::milliseconds(100);
        calls_->retryAfter = std::chrono::milliseconds(0);
    }

    static int& waits() {
        static int count = 0;
        return count;
    }

private:
    using Wait = bool (*)(int, std::chrono::milliseconds);
    static Wait& original() {
        static Wait wait = nullptr;
        return wait;
    }

    ChangedFileCalls calls_;
};

// Stores the frame number at every frame, as a game might that kept its state each tick.
LRESULT CALLBACK storingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    static DWORD frame = 0;
    ++frame;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, u"frame", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&frame), sizeof frame);
        RegCloseKey(key);
    }
    return 0;
}

TEST_F(Registry, ALockKeptByAnotherCopyNeverMakesTheLoopWaitAndTheExitSaysTheChangesAreNotSaved) {
    write(u"Data", pattern(24));
    // Made after the first write, and waits() is reset to zero here, so that write's save is not
    // counted.
    CountedLockWaits counted;
    // Another open of the folder: a lock of its own, as another program's would be.
    int holder = ::open(home_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // flock locks belong to the open file description, so this lock conflicts with the store's own
    // open of the folder even inside one process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    platform::HeadlessSession session;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = storingProc;
    windowClass.lpszClassName = u"StoringWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, u"StoringWindow", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetTimer(window, 1, platform::HeadlessDriver::kFrameMs, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(session.frames(1000));
    // No waits over a thousand frames means the loop's saves never blocked on the held lock.
    EXPECT_EQ(counted.waits(), 0) << "the loop waited for the lock";
    EXPECT_EQ(readText(file()).find("\"frame\""), std::string::npos);

    // This call stands for the save at exit: it is allowed one wait, cut to 100 ms above, and
    // fails because the lock is still held.
    EXPECT_NE(platform::RegistryStore::instance().save(), ERROR_SUCCESS) << "the exit's save waits";
    EXPECT_EQ(counted.waits(), 1);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
    // rfind from size - 2 steps over the final newline to the one ending the line before; for
    // a\nbc\n it finds index 1, so the last line starts at 2.
    const std::string exitLine = error.substr(error.rfind('\n', error.size() - 2) + 1);
    EXPECT_NE(exitLine.find("locked; the settings changed in this run are not saved"), std::string::npos)
        << error;
    EXPECT_EQ(exitLine.find("later"), std::string::npos) << "nothing comes after the exit: " << error;

    ::close(holder);
    // With the lock free, one more frame is enough for the frame value to reach the file, and
    // still without a wait.
    EXPECT_TRUE(session.frames(1));
    EXPECT_NE(readText(file()).find("\"frame\""), std::string::npos) << "saved once the lock is free";
    EXPECT_EQ(counted.waits(), 1);
    DestroyWindow(window);
}

TEST_F(Registry, AnUnusableStoreAndASaveThatFailsAreEachReportedOnceHoweverOftenASaveIsTried) {
    // A link pointing at itself leads nowhere when followed.
    fs::create_symlink("registry.reg", file()); // a link to itself
    ChangedFileCalls calls;
    // No delay between tries, so each of the 50 saves reaches the failing rename.
    calls->retryAfter = std::chrono::milliseconds(0);
    // Every rename fails with EIO, so no save can put its file in place.
    calls->rename = [](int, const char*, const char*) {
        errno = EIO;
        return -1;
    };
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) {
        write(u"Data", pattern(24, static_cast<BYTE>(i)));
        EXPECT_NE(platform::RegistryStore::instance().save(), ERROR_SUCCESS);
    }
    std::string error = testing::internal::GetCapturedStderr();
    // What is wrong with the file, that it was moved aside and that the settings cannot be saved: once
    // each.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 3) << error;
    EXPECT_NE(error.find("leads nowhere"), std::string::npos) << error;
    EXPECT_NE(error.find("moved aside"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot save settings"), std::string::npos) << error;
}

// The store works inside the folder it opened at its first use: whatever is done to the folder's path
// meanwhile, the saves go on into that folder and nothing is made at the path.
TEST_F(Registry, AFolderMovedOrSwappedForALinkWhileInUseIsStillTheOneSavedInto) {
    struct Case {
        const char* name;
        bool linkLeftAtThePath;
    };
    for (const Case& c : {Case{"moved", false}, Case{"moved-and-a-link-left", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path moved = root_ / (std::string(c.name) + "-elsewhere");
        const fs::path other = root_ / (std::string(c.name) + "-other");
        useHome(root_ / c.name);
        write(u"Data", pattern(24));
        // The store has already worked in this folder, through the write above, before the folder
        // is moved.
        fs::rename(home_, moved);
        if (c.linkLeftAtThePath) {
            fs::create_directory(other);
            // The old path now leads to another, empty folder.
            fs::create_directory_symlink(other, home_);
        }
        testing::internal::CaptureStderr();
        write(u"later", {2});
        EXPECT_EQ(platform::RegistryStore::instance().save(), ERROR_SUCCESS);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Nothing is made at the old path; it exists only when the link was left there.
        EXPECT_EQ(fs::exists(home_), c.linkLeftAtThePath);
        if (c.linkLeftAtThePath) {
            // The save did not follow the link at the path into the other folder.
            EXPECT_TRUE(fs::is_empty(other));
        }
        // Reading the moved folder finds both the value saved before the move and the one saved
        // after it.
        useHome(moved);
        EXPECT_EQ(read(u"Data"), pattern(24));
        EXPECT_EQ(read(u"later"), (std::vector<BYTE>{2}));
    }
}

// The store is the player's own file, 0600, whatever mode the file it replaces had (one without read
// and write for its owner would shut the player out of the next run). A linked file elsewhere may be
// meant for others to read and keeps its mode, unless that mode shuts its owner out.
TEST_F(Registry, ASavedStoreIsOwnerOnlyAndALinkedOneKeepsItsModeUnlessItShutsTheOwnerOut) {
    struct Case {
        const char* name;
        bool linked;
        mode_t before;
        mode_t after;
    };
    // The store's own file always ends 0600; a linked file keeps 0644, but a read-only 0444 or
    // write-only 0200 one, which shuts its owner out, becomes 0600.
    const Case cases[] = {
        {"own-000", false, 0000, 0600},
        {"own-644", false, 0644, 0600},
        {"linked-644", true, 0644, 0644},
        {"linked-444", true, 0444, 0600},
        {"linked-200", true, 0200, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / c.name;
        fs::create_directories(folder / "dotfiles");
        // In linked cases the real file is in dotfiles and registry.reg is a link to it.
        const fs::path stored = c.linked ? folder / "dotfiles" / "nomlet2.reg" : folder / "registry.reg";
        writeText(stored, "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n");
        if (c.linked)
            fs::create_symlink(stored, folder / "registry.reg");
        ASSERT_EQ(chmod(stored.c_str(), c.before), 0);
        useHome(folder);
        write(u"Data", pattern(24));
        struct stat info;
        // lstat on the real file checks the stored file itself, and that it is still a regular
        // file.
        ASSERT_EQ(lstat(stored.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, c.after);
        // The settings file stays a link exactly when it was one.
        EXPECT_EQ(fs::is_symlink(file()), c.linked);
    }
}

// A save through a link writes its temporary file beside the linked file, in a folder whose lock it does
// not hold: it never removes a file there but its own (another folder linked to the same file may be
// saving), and its name fits however long the linked file's name is.
TEST_F(Registry, ASaveThroughALinkRemovesNothingButItsOwnTemporaryFileWhoseNameFits) {
    const fs::path dotfiles = root_ / "dotfiles";
    fs::create_directory(dotfiles);
    // A name as long as one path component may be, so nothing can be added to it to make another
    // name.
    const std::string longest(NAME_MAX, 'n');
    // Files with names a temporary file might take, standing for another save under way.
    const std::vector<std::string> besides = {"nomlet2.reg.tmp", "nomlet2.reg.tmp.Ab12Cd",
                                              "nomlet2.reg.linktmp.Ab12Cd"};
    for (const std::string& beside : besides)
        writeText(dotfiles / beside, "another save's");
    for (const std::string& name : {std::string("nomlet2.reg"), longest}) {
        SCOPED_TRACE(name.size());
        const fs::path folder = root_ / ("home-" + std::to_string(name.size()));
        fs::create_directory(folder);
        // Links to a file not there yet, so this save also makes it.
        fs::create_symlink(dotfiles / name, folder / "registry.reg");
        useHome(folder);
        testing::internal::CaptureStderr();
        write(u"Data", pattern(24));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(readText(dotfiles / name).find("\"Data\""), std::string::npos);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dotfiles))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> expected = besides;
    expected.push_back("nomlet2.reg");
    expected.push_back(longest);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    // After both saves the folder holds the three other files untouched and the two linked files,
    // and no temporary file.
    EXPECT_EQ(names, expected);
}

TEST_F(Registry, ASettingsFolderRemovedWhileTheProgramRunsIsNotMadeAgainByALaterSave) {
    useHome(root_ / "home");
    write(u"Data", pattern(24)); // the first save makes the folder
    ASSERT_TRUE(fs::exists(file()));
    HKEY key = open();
    BYTE two = 2;
    // A change made without a save, still pending when the folder is removed.
    RegSetValueExW(key, u"later", 0, REG_BINARY, &two, 1);
    RegCloseKey(key);
    fs::remove_all(home_);

    testing::internal::CaptureStderr();
    platform::saveRegistryChanges();
    platform::registryReload(); // and the save at exit
    std::string error = testing::internal::GetCapturedStderr();
    // Neither the save nor the exit's save makes the folder again.
    EXPECT_FALSE(fs::exists(home_));
    // The message says the folder was removed.
    EXPECT_NE(error.find("removed"), std::string::npos) << error;

    // The next run finds no folder and makes it at its first save, as a first run does.
    write(u"Data", pattern(24));
    EXPECT_TRUE(fs::exists(file()));
}

// Runs body in a child process and answers its exit status (0 when body answered true).
template <typename F> pid_t runChild(F body) {
    pid_t pid = fork();
    // Only the child runs this branch and never leaves it; it rereads the file first so it works
    // from what is saved, not from the store copied by fork.
    if (pid == 0) {
        platform::registryReload();
        bool ok = body();
        platform::RegistryStore::instance().save();
        // _exit runs no atexit handlers or static destructors copied from the parent, so the
        // child's only save is the one just above.
        _exit(ok ? 0 : 1);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = -1;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which fails the callers' comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Registry, ASaveKeepsWhatAnotherCopyWroteSinceTheLoad) {
    write(u"mine", {1});
    EXPECT_EQ(read(u"mine"), (std::vector<BYTE>{1}));
    pid_t other = runChild([] {
        HKEY key = nullptr;
        BYTE two = 2;
        return RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_WRITE, nullptr, &key, nullptr) ==
                   0 &&
               RegSetValueExW(key, u"theirs", 0, REG_BINARY, &two, 1) == 0 && RegCloseKey(key) == 0;
    });
    ASSERT_EQ(waitFor(other), 0);

    // The parent has not reloaded since the child wrote, so this save itself must carry the
    // child's value into the file and the store.
    write(u"mine", {3});
    EXPECT_EQ(read(u"theirs"), (std::vector<BYTE>{2}));
    platform::registryReload();
    EXPECT_EQ(read(u"theirs"), (std::vector<BYTE>{2}));
    EXPECT_EQ(read(u"mine"), (std::vector<BYTE>{3}));
}

TEST_F(Registry, TwoProcessesWritingAtOnceBothKeepTheirValues) {
    constexpr int kWrites = 40;
    auto writer = [](char tag) {
        return [tag] {
            for (int i = 0; i < kWrites; ++i) {
                HKEY key = nullptr;
                std::u16string name = ascii(std::string(1, tag) + std::to_string(i));
                BYTE value = static_cast<BYTE>(i);
                if (RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_WRITE, nullptr, &key,
                                    nullptr) != 0 ||
                    RegSetValueExW(key, name.c_str(), 0, REG_BINARY, &value, 1) != 0 || RegCloseKey(key) != 0)
                    return false;
                // Saving after every value makes the two children's saves overlap many times, each
                // reading and replacing the same file.
                platform::saveRegistryChanges();
            }
            return true;
        };
    };
    pid_t first = runChild(writer('a'));
    pid_t second = runChild(writer('b'));
    ASSERT_EQ(waitFor(first), 0);
    ASSERT_EQ(waitFor(second), 0);

    // Each child wrote only names with its own tag, so all eighty values, a0 to a39 and b0 to b39,
    // must be in the file.
    platform::registryReload();
    for (char tag : {'a', 'b'})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(read(ascii(std::string(1, tag) + std::to_string(i)).c_str()),
                      (std::vector<BYTE>{static_cast<BYTE>(i)}))
                << tag << i;
}

} // namespace
