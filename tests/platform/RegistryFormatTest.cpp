// The settings file: values and keys as they are read back, the file format, damaged lines and limits.
#include "RegistryTestSupport.h"

#include "registry/RegFileFormat.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace registrytest;

// Small enough that files near it are quick to make and read.
constexpr size_t kSmallSizeLimit = 256 * 1024;

// Reading after registryReload checks that both the bytes and the declared type come back through
// the saved text. The REG_DWORD value is written as hex(4): followed by one two-digit hex byte per
// stored byte, so 16 appears as 10. A binary value is written as plain hex: instead.
TEST_F(Registry, ValuesSurviveAReloadWithTheirTypesAndBytes) {
    std::vector<BYTE> build = {16, 0, 0, 0};
    write(u"Data", pattern(24));
    write(u"iBuildNum", build, REG_DWORD);
    platform::registryReload();

    EXPECT_EQ(read(u"Data"), pattern(24));
    HKEY key = open(KEY_READ);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // A null data pointer with a size pointer asks for the type and length alone; 4 is the stored
    // byte count.
    EXPECT_EQ(RegQueryValueExW(key, u"iBuildNum", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);

    std::string text = readText(file());
    // The key line names the full path from the root and ends in a bare newline, as each value
    // line does.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"iBuildNum\"=hex(4):10,00,00,00\n"), std::string::npos) << text;
}

TEST_F(Registry, ValuesOfAnySizeReadBackExactlyAsStored) {
    // The sizes are empty, one and two bytes, the sizes beside 24 and 380 (the sizes other tests
    // store), and 4000 bytes, which takes many wrapped lines. Each size, cast to BYTE, is also
    // passed to pattern, so 379 passes 123 and 4000 passes 160.
    const size_t sizes[] = {0, 1, 2, 23, 24, 25, 379, 380, 4000};
    for (size_t size : sizes)
        write(ascii("size" + std::to_string(size)).c_str(), pattern(size, static_cast<BYTE>(size)));
    platform::registryReload();
    for (size_t size : sizes)
        EXPECT_EQ(read(ascii("size" + std::to_string(size)).c_str()), pattern(size, static_cast<BYTE>(size)))
            << size << " bytes";
    // Long values wrap, so the file stays readable.
    std::istringstream lines(readText(file()));
    // Each line of the saved text, key lines included, must stay within 80 characters, so the
    // 4000-byte value must spread over many continuation lines.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Registry, AChangeIsSeenAtOnceAndReachesTheFileAtTheNextSaveNotWhenTheKeyCloses) {
    HKEY key = open();
    std::vector<BYTE> bytes = pattern(16);
    ASSERT_EQ(RegSetValueExW(key, u"veskhidden", 0, REG_BINARY, bytes.data(), 16), ERROR_SUCCESS);
    std::vector<BYTE> seen(16);
    DWORD size = 16;
    // The value is read back through the same handle before any save: a change is served at once,
    // before the file holds it.
    EXPECT_EQ(RegQueryValueExW(key, u"veskhidden", nullptr, nullptr, seen.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(seen, bytes);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Closing the key does not save, so the name is still absent from the file text until
    // saveRegistryChanges runs.
    EXPECT_EQ(readText(file()).find("veskhidden"), std::string::npos);
    platform::saveRegistryChanges();
    EXPECT_NE(readText(file()).find("\"veskhidden\"=hex:"), std::string::npos);
}

TEST_F(Registry, TheConfigFolderIsCreatedOwnerOnlyOnTheFirstWrite) {
    // The new home sits two folders below root_ and neither folder exists yet, so the first write
    // must make the folders before the file.
    useHome(root_ / "new" / "home");
    write(u"veskgameover", {1});
    struct stat info;
    ASSERT_EQ(stat(home_.c_str(), &info), 0);
    // Only the permission bits are compared, since st_mode also carries the file type bits.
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
    // With neither a size nor a data pointer, the call is a bare existence check and still
    // succeeds.
    EXPECT_EQ(RegQueryValueExW(key, u"records", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    size = 99;
    // size is given a nonzero value first; for a missing name only the result code is checked.
    EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, ATooSmallBufferGetsMoreDataAndTheSizeButNoBytes) {
    write(u"Data", pattern(24));
    HKEY key = open(KEY_READ);
    // The buffer is filled with 0xEE and is one byte short of the 24 stored, so any partial copy
    // would show as a changed byte.
    std::vector<BYTE> buffer(23, 0xEE);
    DWORD size = 23;
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueExW(key, u"Data", nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
    // The size is raised to the 24 bytes needed, so a caller can allocate that much and ask again.
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(buffer, std::vector<BYTE>(23, 0xEE));
    RegCloseKey(key);
}

TEST_F(Registry, AnExactOrLargerBufferGetsTheBytesAndTheStoredSize) {
    write(u"Data", pattern(24));
    HKEY key = open(KEY_READ);
    // Capacity 24 is exact and 40 leaves 16 spare bytes; in both cases the size comes back as 24.
    for (DWORD capacity : {24u, 40u}) {
        std::vector<BYTE> buffer(capacity, 0xEE);
        DWORD size = capacity;
        EXPECT_EQ(RegQueryValueExW(key, u"Data", nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(size, 24u);
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 24), pattern(24));
        // The spare tail keeps its 0xEE fill, so nothing is written past the stored bytes.
        EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 24, buffer.end()),
                  std::vector<BYTE>(capacity - 24, 0xEE));
    }
    RegCloseKey(key);
}

TEST_F(Registry, OpeningForReadingCreatesTheKeyAndItsParents) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Asking only for KEY_READ still creates the missing key and each parent on its path, and the
    // call reports REG_CREATED_NEW_KEY.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // After the reload the same path is found as an existing key, so an empty key outlives the
    // reload.
    platform::registryReload();

    // This call passes an empty class and zero options, unlike the first, and still opens the same
    // key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    HKEY parent = nullptr;
    // The parent is a key of its own: it opens by itself, and the last level opens relative to its
    // handle.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\BrakkelGames", 0, KEY_READ, &parent),
              ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, u"Nomlet2", 0, KEY_READ, &child), ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(Registry, OpeningAMissingKeyFailsAndCreatesNothing) {
    // The handle starts as a nonzero value so the test can see the failed open write nullptr into
    // it.
    HKEY key = reinterpret_cast<HKEY>(uintptr_t(0x1234));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Even the first level fails, because no key exists before a first write; the failed opens
    // make no key and no file.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Registry, KeyPathsAndValueNamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    write(u"iBuildNum", {16, 0, 0, 0});
    // Both the value name and every level of the key path are given in other cases than written.
    EXPECT_EQ(read(u"IBUILDNUM", u"software\\brakkelgames\\NOMLET2"), (std::vector<BYTE>{16, 0, 0, 0}));

    // This is a new subkey under the same key, reached through yet another spelling of the path;
    // its IBUILDNUM is a separate value in a separate key.
    HKEY key = open(KEY_WRITE, u"SOFTWARE\\BRAKKELGAMES\\nomlet2\\Extra");
    BYTE seventeen = 17;
    EXPECT_EQ(RegSetValueExW(key, u"IBUILDNUM", 0, REG_BINARY, &seventeen, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    // Writing the lower-case name replaces the existing value but keeps its first spelling.
    write(u"ibuildnum", {18});
    platform::registryReload();

    EXPECT_EQ(read(u"iBuildNum"), (std::vector<BYTE>{18}));
    std::string text = readText(file());
    // The new subkey is saved under its parents' first spelling, not the spelling used to create
    // it, and 17 is written as hex 11.
    EXPECT_NE(
        text.find("[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2\\Extra]\n\"IBUILDNUM\"=hex:11\n"),
        std::string::npos)
        << text;
    // 18 is written as hex 12 under the old name, and the lower-case spelling appears nowhere in
    // the file.
    EXPECT_NE(text.find("\"iBuildNum\"=hex:12\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ibuildnum"), std::string::npos) << text;
}

TEST_F(Registry, NamesWithQuotesBackslashesAndNonAsciiTextRoundTrip) {
    // Quotes and backslashes must be escaped inside a quoted name. The third name mixes two-,
    // three- and four-byte UTF-8, the last through a surrogate pair. The empty name and "@" must
    // stay apart, since an unquoted @ stands for the default value. The last name looks like a
    // whole value line.
    const char16_t* names[] = {u"say \"hi\"", u"back\\slash", u"M\u00fcller \u6c34 \U0001F600",
                               u"",           u"@",           u"x=hex:00"};
    for (size_t i = 0; i < std::size(names); ++i)
        write(names[i], pattern(3, static_cast<BYTE>(i)));
    write(u"deep", {7}, REG_BINARY);
    // The key name holds non-ASCII letters and brackets, which also delimit key lines in the file.
    HKEY key = open(KEY_WRITE, u"SOFTWARE\\Gr\u00fc\u00dfe\\[odd] key");
    BYTE one = 1;
    // A null name sets the key's default value, which is read back below under the empty name.
    EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::registryReload();

    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(read(names[i]), pattern(3, static_cast<BYTE>(i))) << i;
    EXPECT_EQ(read(u"", u"SOFTWARE\\Gr\u00fc\u00dfe\\[odd] key"), (std::vector<BYTE>{1}));
    // Names are stored as UTF-8 text, so the ü appears as its two-byte UTF-8 sequence.
    EXPECT_NE(readText(file()).find("M\xc3\xbcller"), std::string::npos);
}

TEST_F(Registry, NamesThatCannotBeStoredAsOneLineAreRefused) {
    HKEY key = open();
    BYTE one = 1;
    // A high surrogate with no low surrogate after it has no UTF-8 form.
    const char16_t lone[] = {u'a', char16_t(0xD800), 0};
    // Each of these names is tried both as a value name and as a subkey name, and both calls must
    // be refused.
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
    // Deleting matches names without regard to case, so DROP removes drop and a second delete
    // finds nothing.
    EXPECT_EQ(RegDeleteValueW(key, u"DROP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"drop"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    platform::registryReload();
    // After the reload the deleted value stays absent while its neighbour remains.
    EXPECT_EQ(read(u"drop"), std::nullopt);
    EXPECT_EQ(read(u"keep"), (std::vector<BYTE>{1}));
}

TEST_F(Registry, NullStaleAndForeignKeysFailQuietly) {
    HKEY stale = open();
    RegCloseKey(stale);
    HKEY live = open();
    // The handles are null, a closed handle, small integers and a value 0x10000 past a live
    // handle; every call below must reject each of them rather than use it.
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
        // sub starts as nullptr in each round, and the failed open leaves it so.
        EXPECT_EQ(sub, nullptr);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
    // A valid root with a null result pointer is a parameter error, not a handle error.
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0, KEY_WRITE, nullptr, nullptr, nullptr),
        ERROR_INVALID_PARAMETER);
    // The live handle still closes normally after all the failed calls on nearby values.
    EXPECT_EQ(RegCloseKey(live), ERROR_SUCCESS);
    // None of these calls sets a file aside as damaged.
    EXPECT_FALSE(fs::exists(root_ / "registry.reg.bad"));
}

TEST_F(Registry, AHandWrittenFileIsRead) {
    // The text has a comment, a blank line, CRLF ends, leading spaces, spaces around the equals
    // sign and after a comma, and a value continued on an indented line. It also has an empty
    // value and an unquoted @ for the default value, typed hex(0).
    writeText(file(), "; my settings\r\n"
                      "\r\n"
                      "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\r\n"
                      "  \"iBuildNum\" = hex(4):10, 00,00,00\r\n"
                      "\"Data\"=hex:01,02,\\\r\n"
                      "    03,04\r\n"
                      "\"empty\"=hex:\r\n"
                      "@=hex(0):\r\n");
    // No message may be printed, because none of these forms counts as a damaged line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"iBuildNum"), (std::vector<BYTE>{16, 0, 0, 0}));
    EXPECT_EQ(read(u"Data"), (std::vector<BYTE>{1, 2, 3, 4}));
    EXPECT_EQ(read(u"empty"), std::vector<BYTE>());
    // A null name reads the value written as @.
    EXPECT_EQ(read(nullptr), std::vector<BYTE>());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every case has a good value before and after the damage, and one message naming the damaged line.
TEST_F(Registry, ADamagedLineIsLeftOutWithOneMessageAndEveryGoodValueStays) {
    // The damage always starts on the file's third line, after the key line and the before value.
    const std::string head = "[HKEY_CURRENT_USER\\X]\n\"before\"=hex:01\n";
    const std::string tail = "\"after\"=hex:02\n";
    struct Case {
        std::string damage;
        // This is the line that the case's message must name.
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
        // Only the first 40 characters are traced, so the 300000-character case does not flood the
        // output.
        SCOPED_TRACE(c.damage.substr(0, 40));
        // A key line left out takes its values along, so "after" sits under a key line of its own.
        bool keyDamage = c.damage.starts_with("[");
        writeText(file(), head + c.damage + (keyDamage ? "[HKEY_CURRENT_USER\\X]\n" : "") + tail);
        // Each case is reloaded so it is read from its own file text, not from the previous case's
        // values.
        platform::registryReload();
        testing::internal::CaptureStderr();
        EXPECT_EQ(read(u"before", u"X"), (std::vector<BYTE>{1}));
        EXPECT_EQ(read(u"after", u"X"), (std::vector<BYTE>{2}));
        std::string error = testing::internal::GetCapturedStderr();
        // There must be exactly one message line, even for the value torn on its third wrapped
        // line: a value spread over several lines is one damaged entry.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        // The message names the file and then the line, followed by a space so that 3 cannot match
        // 30.
        EXPECT_NE(error.find(file().string() + " line " + std::to_string(c.line) + " "), std::string::npos)
            << error;
    }
}

TEST_F(Registry, AValueEndingWithTheFileAndAValueBeforeAnyKeyAreLeftOutAlone) {
    // The first value comes before any key line, and the last value ends in a continuation with
    // nothing after it.
    writeText(file(), "\"early\"=hex:09\n[HKEY_CURRENT_USER\\X]\n\"good\"=hex:01\n\"torn\"=hex:01,\\\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"good", u"X"), (std::vector<BYTE>{1}));
    // The torn value is left out rather than kept with the bytes read so far.
    EXPECT_EQ(read(u"torn", u"X"), std::nullopt);
    std::string error = testing::internal::GetCapturedStderr();
    // Each damaged value is reported with its own line, 1 and 4, and the good value between them
    // stays.
    EXPECT_NE(error.find(" line 1 "), std::string::npos) << error;
    EXPECT_NE(error.find(" line 4 "), std::string::npos) << error;
}

TEST_F(Registry, AByteOrderMarkAndCrlfLineEndsAreAccepted) {
    // The text starts with the UTF-8 byte order mark, and the value's continuation line also ends
    // in CRLF.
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
    // The expected 4990 means ten lines are named and the other 4990 are only counted in one
    // summary line.
    EXPECT_LE(std::count(error.begin(), error.end(), '\n'), 11) << error;
    EXPECT_NE(error.find("4990 more"), std::string::npos) << error;
}

TEST_F(Registry, LinesEndingInCrlfALoneCrOrAMixOfLineEndsKeepEveryValue) {
    write(u"Data", pattern(24));
    write(u"records", pattern(380)); // wraps over several lines
    write(u"iBuildNum", {16, 0, 0, 0}, REG_DWORD);
    const std::string saved = readText(file());
    // Every newline is replaced by CRLF, by a lone CR, or in turn by CR, LF and CRLF.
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
        // A write after the reload would set the file aside if it had been read as damaged, so the
        // absence of registry.reg.bad shows it was not.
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
    const Case cases[] = {
        {"; a note and nothing else\n", true, true},
        {"nothing of a settings file", false, true}, // a damaged line, told as such
        {"", false, false},
        {"\n \t\r\n", false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        // Each case gets a home of its own, so a copy kept by one case does not push the next
        // case's copy to registry.reg.bad.1.
        useHome(root_ / std::to_string(i));
        fs::create_directory(home_);
        writeText(file(), c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(read(u"Data"), std::nullopt);
        // A damaged file is kept aside at the next write, so the checks follow this write.
        write(u"Data", pattern(24));
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(error.find(" holds no key or value that can be read") != std::string::npos, c.holdsNoKey)
            << error;
        // ASSERT is used so the kept text is never read when no copy exists.
        ASSERT_EQ(fs::exists(home_ / "registry.reg.bad"), c.kept) << error;
        if (c.kept) {
            EXPECT_EQ(readText(home_ / "registry.reg.bad"), c.text);
        }
    }
}

TEST_F(Registry, AStoreNearTheReadLimitIsWrittenBackWithinIt) {
    ChangedFileCalls calls;
    // The size limit is lowered to 256 KiB through the ChangedFileCalls hooks.
    calls->sizeLimit = kSmallSizeLimit;
    // Written by another tool: no header, no blank lines, each value on one line. Laid out as the store
    // lays out its own files, the same settings would pass the limit.
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += (i ? ",0" : "0") + std::to_string(i % 10);
    std::string text;
    int keys = 0;
    for (;;) {
        std::string entry =
            "[HKEY_CURRENT_USER\\X\\k" + std::to_string(keys) + "]\n\"v\"=hex:" + bytes + "\n";
        // Keys are added while the text stays within the limit, so the file as read sits just
        // under it.
        if (text.size() + entry.size() > kSmallSizeLimit)
            break;
        text += entry;
        ++keys;
    }
    writeText(file(), text);
    platform::registryReload();
    // The last key written is checked after the save to show that nothing at the end was dropped.
    const std::u16string last = u"X\\k" + ascii(std::to_string(keys - 1));
    testing::internal::CaptureStderr();
    HKEY key = open(KEY_WRITE, u"X\\k0");
    std::vector<BYTE> changed = pattern(1000, 9);
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, changed.data(), 1000), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::saveRegistryChanges();

    // The file written back must stay within the limit, so the next run can still read every key.
    EXPECT_LE(fs::file_size(file()), kSmallSizeLimit);
    platform::registryReload();
    EXPECT_EQ(read(u"v", u"X\\k0"), changed);
    std::optional<std::vector<BYTE>> unchanged = read(u"v", last.c_str());
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->size(), 1000u);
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
    // 262144 / 12000 is 21, so 22 values of 4000 bytes need about 264000 characters, just past the
    // limit.
    const size_t values = kSmallSizeLimit / (3 * big.size()) + 1;
    HKEY key = open();
    for (size_t i = 0; i < values; ++i)
        EXPECT_EQ(RegSetValueExW(key, ascii("big" + std::to_string(i)).c_str(), 0, REG_BINARY, big.data(),
                                 static_cast<DWORD>(big.size())),
                  ERROR_SUCCESS);
    RegCloseKey(key);
    testing::internal::CaptureStderr();
    // save is called directly to get its result code; it must fail rather than write a file beyond
    // the read limit.
    EXPECT_NE(platform::RegistryStore::instance().save(), ERROR_SUCCESS);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("more than 256 KB"), std::string::npos) << error;
    // The file keeps, byte for byte, the text it had before the big values were set.
    EXPECT_EQ(readText(file()), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // No temporary file or kept copy is left beside the settings file.
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg"}));
}

TEST(RegFile, AMillionDamagedLinesAreCountedWithOnlyTheFirstFewKeptAsTexts) {
    std::string text = "[HKEY_CURRENT_USER\\X]\n";
    constexpr size_t kLines = 1000000;
    for (size_t i = 0; i < kLines; ++i)
        text += "x\n";
    text += "\"v\"=hex:07\n";
    platform::RegistryData data;
    // The parser is called directly, without the store, on a million damaged lines.
    platform::RegFileReading reading = platform::parseRegFile(text, data);
    // Every damaged line is counted, though only kMaxNamedProblems of them keep a text.
    EXPECT_EQ(reading.linesLeftOut, kLines);
    ASSERT_EQ(reading.problems.size(), platform::kMaxNamedProblems);
    EXPECT_EQ(reading.problems.back().line, 1 + platform::kMaxNamedProblems);
    // Values are looked up by the full key path, root name included.
    EXPECT_NE(data.findValue(u"HKEY_CURRENT_USER\\X", u"v"), nullptr);
}

TEST_F(Registry, AKeyLineTooDeepIsLeftOutQuicklyWithItsValues) {
    std::string deep = "[HKEY_CURRENT_USER";
    // This builds 100000 levels, far past the 512 that the message names.
    for (int i = 0; i < 100000; ++i)
        deep += "\\a";
    writeText(file(), deep + "]\n\"lost\"=hex:01\n[HKEY_CURRENT_USER\\X]\n\"kept\"=hex:02\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"kept", u"X"), (std::vector<BYTE>{2}));
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("line 1 names a key more than 512 levels deep"), std::string::npos) << error;
    // Only one message is printed: the value lost under the dropped key line is not reported
    // again.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST_F(Registry, KeysAndValuesBeyondTheFileLimitsAreRefusedSoTheyAreNeverLostOnReading) {
    std::u16string deep = u"SOFTWARE";
    // 600 levels is past the 512 a reading accepts, so such a key is refused when it is made.
    for (int i = 0; i < 600; ++i)
        deep += u"\\k";
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, deep.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
    key = open();
    // 64 KiB plus one byte is 65537 bytes, one more than the largest value accepted.
    std::vector<BYTE> huge(64 * 1024 + 1);
    EXPECT_EQ(RegSetValueExW(key, u"huge", 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
              ERROR_INVALID_PARAMETER);
    // 16384 characters is one past the longest accepted name; the data is one byte, so only the
    // name is at fault.
    std::u16string longName(16384, u'n');
    EXPECT_EQ(RegSetValueExW(key, longName.c_str(), 0, REG_BINARY, huge.data(), 1), ERROR_INVALID_PARAMETER);
    // The largest of both still reads back.
    longName.pop_back();
    // A 65536-byte value under a 16383-character name is accepted and read back whole after the
    // reload.
    huge.pop_back();
    EXPECT_EQ(
        RegSetValueExW(key, longName.c_str(), 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
    platform::registryReload();
    EXPECT_EQ(read(longName.c_str()), huge);
}

TEST_F(Registry, AWriteInterruptedBeforeTheRenameLosesNothingAndItsLeftoverIsCleared) {
    write(u"Data", pattern(24));
    const std::string saved = readText(file());
    // Crashes after writing part of the temporary file and before the rename.
    for (const char* leftover : {"registry.reg.tmp", "registry.reg.tmp.Ab12Cd"})
        writeText(home_ / leftover, saved.substr(0, saved.size() / 2));
    // The reload makes the store read the folder again with the leftover files in place.
    platform::registryReload();

    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"Data"), pattern(24));
    write(u"records", pattern(380));
    // Neither the leftover files nor the next save print a message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The save clears both leftover temporary files, leaving only the settings file.
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg"}));
    platform::registryReload();
    // Both the value saved before the leftovers and the one saved after them are intact.
    EXPECT_EQ(read(u"Data"), pattern(24));
    EXPECT_EQ(read(u"records"), pattern(380));
}

} // namespace
