#pragma once
// The settings store's tests share one fixture: each test has its own config folder and a store that has
// never seen it.

#include "platform/platform.h"

#include "registry/RegistryStore.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace registrytest {

namespace fs = std::filesystem;

inline constexpr const char16_t* kGameKey = u"SOFTWARE\\BrakkelGames\\Nomlet2";
inline std::vector<BYTE> pattern(size_t size, BYTE seed = 1) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 7);
    return bytes;
}

inline std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The store's file calls, changed by a test and put back as they were at the end of its scope.
class ChangedFileCalls {
public:
    ChangedFileCalls() : saved_(platform::registryFileCalls()) {}
    ~ChangedFileCalls() { platform::registryFileCalls() = saved_; }
    ChangedFileCalls(const ChangedFileCalls&) = delete;
    ChangedFileCalls& operator=(const ChangedFileCalls&) = delete;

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
        platform::saveRegistryChanges();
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

    testsupport::ScratchHome scratch_;
    const fs::path root_ = scratch_.path();
    fs::path home_ = root_;
};

} // namespace registrytest
