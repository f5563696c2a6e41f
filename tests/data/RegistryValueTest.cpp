// writeRegBinary and readRegBinary: the two doors through which the game's values pass.

#include "StoredValues.h"

namespace {

using testsupport::Bytes;

class RegistryValue : public testsupport::StoredValuesTest {};

// Five bytes go out and five come back: a read that asks for exactly the stored size succeeds.
TEST_F(RegistryValue, AWrittenValueReadsBackWithItsExactSize) {
    const BYTE data[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(writeRegBinary(key, u"probe", data, sizeof data), ERROR_SUCCESS);
    restart();
    BYTE read[5] = {};
    EXPECT_TRUE(readRegBinary(key, u"probe", read, sizeof read));
    EXPECT_EQ(Bytes(read, read + 5), Bytes(data, data + 5));
}

TEST_F(RegistryValue, AValueOfAnyOtherSizeIsNotReadAndTheBufferIsUntouched) {
    // storeInt leaves a 4-byte value, so 3, 5 and 0 all mismatch; the 0xEE fill shows that no byte
    // was written.
    storeInt(u"probe", 0x01020304);
    for (DWORD expected : {3u, 5u, 0u}) {
        BYTE read[8];
        std::fill(std::begin(read), std::end(read), 0xEE);
        EXPECT_FALSE(readRegBinary(key, u"probe", read, expected)) << expected;
        EXPECT_EQ(Bytes(read, read + 8), Bytes(8, 0xEE)) << expected;
    }
}

// For a key not touched before, the read fails and the buffer keeps its 9s, yet the key exists
// afterwards.
TEST_F(RegistryValue, AMissingValueIsNotReadButItsKeyIsCreated) {
    const LPCWSTR freshKey = u"SOFTWARE\\BrakkelGames\\Elsewhere";
    BYTE read[4] = {9, 9, 9, 9};
    EXPECT_FALSE(readRegBinary(freshKey, u"absent", read, sizeof read));
    EXPECT_EQ(Bytes(read, read + 4), Bytes(4, 9));
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, freshKey, 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
}

// The name holds a control unit that the store refuses, and writeRegBinary passes on a code other
// than ERROR_SUCCESS.
TEST_F(RegistryValue, AWriteTheStoreRefusesIsReportedAsAFailure) {
    const BYTE data[] = {1, 2, 3, 4};
    EXPECT_NE(writeRegBinary(key, u"bad\x01name", data, sizeof data), ERROR_SUCCESS);
}

} // namespace
