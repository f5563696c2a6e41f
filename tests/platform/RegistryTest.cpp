#include "platform/platform.h"

#include "registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char16_t* kGameKey = u"SOFTWARE\\BrakkelGames\\Nomlet2";

std::vector<BYTE> pattern(size_t size, BYTE seed = 1) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 7);
    return bytes;
}

std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Every test gets its own config directory and a store that has never seen it.
class Registry : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* old = std::getenv("NOMLET2_HOME"))
            oldHome_ = old;
        std::string templ = (fs::temp_directory_path() / "nomlet2-registry-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
        useHome(root_);
    }

    void TearDown() override {
        platform::registryReload();
        if (oldHome_)
            setenv("NOMLET2_HOME", oldHome_->c_str(), 1);
        else
            unsetenv("NOMLET2_HOME");
        platform::registryReload();
        fs::remove_all(root_);
    }

    void useHome(const fs::path& home) {
        home_ = home;
        setenv("NOMLET2_HOME", home.c_str(), 1);
        platform::registryReload();
    }

    fs::path file() const { return home_ / "registry.reg"; }

    std::string readText(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeText(const fs::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }

    HKEY open(REGSAM access = KEY_WRITE, const char16_t* path = kGameKey) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, u"", 0, access, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    void write(const char16_t* name, const std::vector<BYTE>& bytes, DWORD type = REG_BINARY) {
        HKEY key = open();
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }

    // The value's bytes as the game reads them: size query first, then a buffer of that size.
    std::optional<std::vector<BYTE>> read(const char16_t* name, const char16_t* path = kGameKey) {
        HKEY key = open(KEY_READ, path);
        DWORD size = 0;
        std::optional<std::vector<BYTE>> bytes;
        if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            bytes.emplace(size);
            EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, bytes->data(), &size), ERROR_SUCCESS);
        }
        RegCloseKey(key);
        return bytes;
    }

    fs::path root_;
    fs::path home_;
    std::optional<std::string> oldHome_;
};

TEST_F(Registry, ValuesSurviveAReloadWithTheirTypesAndBytes) {
    std::vector<BYTE> build = {16, 0, 0, 0};
    write(u"Data", pattern(24));
    write(u"iBuildNum", build, REG_DWORD);
    platform::registryReload();

    EXPECT_EQ(read(u"Data"), pattern(24));
    HKEY key = open(KEY_READ);
    DWORD type = REG_NONE;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"iBuildNum", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);

    std::string text = readText(file());
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"iBuildNum\"=hex(4):10,00,00,00\n"), std::string::npos) << text;
}

TEST_F(Registry, ValuesOfAnySizeReadBackExactlyAsStored) {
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

TEST_F(Registry, AChangeIsSeenAtOnceAndReachesTheFileWhenTheKeyCloses) {
    HKEY key = open();
    std::vector<BYTE> bytes = pattern(16);
    ASSERT_EQ(RegSetValueExW(key, u"veskhidden", 0, REG_BINARY, bytes.data(), 16), ERROR_SUCCESS);
    std::vector<BYTE> seen(16);
    DWORD size = 16;
    EXPECT_EQ(RegQueryValueExW(key, u"veskhidden", nullptr, nullptr, seen.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(seen, bytes);
    EXPECT_EQ(readText(file()).find("veskhidden"), std::string::npos);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_NE(readText(file()).find("\"veskhidden\"=hex:"), std::string::npos);
}

TEST_F(Registry, TheConfigFolderIsCreatedOwnerOnlyOnTheFirstWrite) {
    useHome(root_ / "new" / "home");
    write(u"veskgameover", {1});
    struct stat info;
    ASSERT_EQ(stat(home_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(Registry, ASizeQueryAnswersTheStoredSizeAndTypeWithoutCopying) {
    write(u"records", pattern(380));
    HKEY key = open(KEY_READ);
    DWORD size = 0;
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueExW(key, u"records", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 380u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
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
    EXPECT_EQ(RegQueryValueExW(key, u"Data", nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(buffer, std::vector<BYTE>(23, 0xEE));
    RegCloseKey(key);
}

TEST_F(Registry, AnExactOrLargerBufferGetsTheBytesAndTheStoredSize) {
    write(u"Data", pattern(24));
    HKEY key = open(KEY_READ);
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
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    platform::registryReload();

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    HKEY parent = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\BrakkelGames", 0, KEY_READ, &parent),
              ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, u"Nomlet2", 0, KEY_READ, &child), ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(Registry, OpeningAMissingKeyFailsAndCreatesNothing) {
    HKEY key = reinterpret_cast<HKEY>(uintptr_t(0x1234));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kGameKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Registry, KeyPathsAndValueNamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    write(u"iBuildNum", {16, 0, 0, 0});
    EXPECT_EQ(read(u"IBUILDNUM", u"software\\brakkelgames\\NOMLET2"), (std::vector<BYTE>{16, 0, 0, 0}));

    HKEY key = open(KEY_WRITE, u"SOFTWARE\\BRAKKELGAMES\\nomlet2\\Extra");
    BYTE seventeen = 17;
    EXPECT_EQ(RegSetValueExW(key, u"IBUILDNUM", 0, REG_BINARY, &seventeen, 1), ERROR_SUCCESS);
    RegCloseKey(key);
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
    const char16_t* names[] = {u"say \"hi\"", u"back\\slash", u"M\u00fcller \u6c34 \U0001F600",
                               u"",           u"@",           u"x=hex:00"};
    for (size_t i = 0; i < std::size(names); ++i)
        write(names[i], pattern(3, static_cast<BYTE>(i)));
    write(u"deep", {7}, REG_BINARY);
    HKEY key = open(KEY_WRITE, u"SOFTWARE\\Gr\u00fc\u00dfe\\[odd] key");
    BYTE one = 1;
    EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::registryReload();

    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(read(names[i]), pattern(3, static_cast<BYTE>(i))) << i;
    EXPECT_EQ(read(u"", u"SOFTWARE\\Gr\u00fc\u00dfe\\[odd] key"), (std::vector<BYTE>{1}));
    EXPECT_NE(readText(file()).find("M\xc3\xbcller"), std::string::npos);
}

TEST_F(Registry, NamesThatCannotBeStoredAsOneLineAreRefused) {
    HKEY key = open();
    BYTE one = 1;
    const char16_t lone[] = {u'a', char16_t(0xD800), 0};
    for (const char16_t* name : {u"two\nlines", u"tab\there", lone}) {
        EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, &one, 1), ERROR_INVALID_PARAMETER);
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyExW(key, name, 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr),
                  ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, ADeletedValueStaysGoneAfterAReload) {
    write(u"keep", {1});
    write(u"drop", {2});
    HKEY key = open();
    EXPECT_EQ(RegDeleteValueW(key, u"DROP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"drop"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    platform::registryReload();
    EXPECT_EQ(read(u"drop"), std::nullopt);
    EXPECT_EQ(read(u"keep"), (std::vector<BYTE>{1}));
}

TEST_F(Registry, NullStaleAndForeignKeysFailQuietly) {
    HKEY stale = open();
    RegCloseKey(stale);
    HKEY live = open();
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
        EXPECT_EQ(sub, nullptr);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0, KEY_WRITE, nullptr, nullptr, nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(live), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(root_ / "registry.reg.bad"));
}

TEST_F(Registry, AHandWrittenFileIsRead) {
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
    EXPECT_EQ(read(nullptr), std::vector<BYTE>());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Registry, ADamagedFileGivesAnEmptyStoreAndOneLineOnStderrNamingIt) {
    const std::string damaged[] = {
        "this is not a settings file\n",
        "\"Data\"=hex:01\n",                                 // a value before any key
        "[HKEY_CURRENT_USER\\X]\n\"Data\"=hex:0\n",          // a torn byte
        "[HKEY_CURRENT_USER\\X]\n\"Data\"=hex:01,\\\n",      // a continuation with nothing after
        "[HKEY_CURRENT_USER\\X]\n\"Da\xff\"=hex:01\n",       // not UTF-8
        "[HKEY_CURRENT_USER\\X]\n\"Data=hex:01\n",           // an open quote
        "[HKEY_CURRENT_USER\\X]\n\"Data\"=dword:00000001\n", // a form we do not write
        std::string("[HKEY_CURRENT_USER\\X]\n\0\0\0\0", 27), // zeros after a crash of another writer
    };
    for (const std::string& text : damaged) {
        writeText(file(), text);
        platform::registryReload();
        testing::internal::CaptureStderr();
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND) << text;
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_NE(error.find(file().string()), std::string::npos) << error;
        EXPECT_EQ(readText(file()), text);
    }
}

TEST_F(Registry, TheDamagedFileIsKeptAsBadAtTheNextWrite) {
    const std::string garbage = "[HKEY_CURRENT_USER\\SOFTWARE]\ngarbage\n";
    writeText(file(), garbage);
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(readText(file()), garbage);
    // Creating the key, as every read of the game does, is the first write.
    EXPECT_EQ(read(u"Data"), std::nullopt);
    write(u"Data", pattern(24));
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(readText(home_ / "registry.reg.bad"), garbage);
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
}

TEST_F(Registry, AFolderInPlaceOfTheFileIsReportedAndMovedAsideAtTheNextWrite) {
    fs::create_directory(file());
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"Data"), std::nullopt);
    write(u"Data", pattern(24));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(file().string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(home_ / "registry.reg.bad"));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
}

TEST_F(Registry, AWriteInterruptedBeforeTheRenameLosesNothing) {
    write(u"Data", pattern(24));
    const std::string saved = readText(file());
    // A crash after writing part of the temporary file and before the rename.
    writeText(home_ / "registry.reg.tmp", saved.substr(0, saved.size() / 2));
    platform::registryReload();

    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"Data"), pattern(24));
    write(u"records", pattern(380));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(home_ / "registry.reg.tmp"));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
    EXPECT_EQ(read(u"records"), pattern(380));
}

// Runs body in a child process and answers its exit status (0 when body answered true).
template <typename F> pid_t runChild(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        platform::registryReload();
        _exit(body() ? 0 : 1);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = -1;
    waitpid(pid, &status, 0);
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
            }
            return true;
        };
    };
    pid_t first = runChild(writer('a'));
    pid_t second = runChild(writer('b'));
    ASSERT_EQ(waitFor(first), 0);
    ASSERT_EQ(waitFor(second), 0);

    platform::registryReload();
    for (char tag : {'a', 'b'})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(read(ascii(std::string(1, tag) + std::to_string(i)).c_str()),
                      (std::vector<BYTE>{static_cast<BYTE>(i)}))
                << tag << i;
}

} // namespace
