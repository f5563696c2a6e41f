#pragma once
// A private, empty registry for one test, and raw access to the game's stored values and to the
// golden byte files of their formats.

#include "data/RegistryValue.h"
#include "data/ResString.h"
#include "platform/platform.h"
#include "registry/RegistryStore.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<BYTE>;

inline Bytes goldenFile(const std::string& name) {
    std::ifstream in(std::string(NOMLET2_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing golden file " << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StoredValuesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(home_.path().empty());
        ASSERT_NE(loadGameKey(key), nullptr);
    }

    // As the next run of the program would see the store: read again from its file.
    void restart() { platform::registryReload(); }

    void store(LPCWSTR name, const Bytes& bytes) {
        HKEY opened = open();
        EXPECT_EQ(RegSetValueExW(opened, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(opened);
    }

    void storeInt(LPCWSTR name, int32_t value) {
        const auto word = static_cast<uint32_t>(value);
        store(name, Bytes{BYTE(word), BYTE(word >> 8), BYTE(word >> 16), BYTE(word >> 24)});
    }

    // The stored bytes, or nothing when the value is absent.
    std::optional<Bytes> stored(LPCWSTR name) {
        HKEY opened = open();
        DWORD size = 0;
        std::optional<Bytes> bytes;
        if (RegQueryValueExW(opened, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            bytes.emplace(size);
            EXPECT_EQ(RegQueryValueExW(opened, name, nullptr, nullptr, bytes->data(), &size), ERROR_SUCCESS);
        }
        RegCloseKey(opened);
        return bytes;
    }

    WCHAR key[kResStringSize];

private:
    HKEY open() {
        HKEY opened = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, u"", 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
            ERROR_SUCCESS);
        return opened;
    }

    ScratchHome home_;
};

} // namespace testsupport
