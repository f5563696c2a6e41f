// FindResourceW, LoadResource, LockResource and SizeofResource by numeric and named type.

#include "platform/platform.h"
#include "resources/TestResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class FindResource : public testing::Test {
protected:
    void SetUp() override { testres::registerTestResources(); }

    // Builds the string from SizeofResource bytes rather than stopping at a terminator, so zero
    // bytes inside are kept; it gives an empty string when loading or locking yields null.
    static std::string bytesOf(HRSRC found) {
        auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        return data ? std::string(data, SizeofResource(nullptr, found)) : std::string();
    }
};

// One numeric id carries three resources of different types. Each lookup must find its own bytes,
// and a type not registered under that id must find nothing.
TEST_F(FindResource, TellsResourcesOfOneIdApartByType) {
    const LPCWSTR shared = MAKEINTRESOURCEW(testres::kShared);
    HRSRC bitmap = FindResourceW(nullptr, shared, RT_BITMAP);
    HRSRC wave = FindResourceW(nullptr, shared, u"WAVE");
    HRSRC text = FindResourceW(nullptr, shared, RT_STRING);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bytesOf(bitmap), "bmp");
    EXPECT_EQ(bytesOf(wave), "RIFFw");
    // String resources hold UTF-16 text, so each ASCII letter is followed by a zero byte: six
    // letters make twelve bytes.
    EXPECT_EQ(bytesOf(text), std::string("s\0h\0a\0r\0e\0d\0", 12));
    EXPECT_EQ(FindResourceW(nullptr, shared, RT_DIALOG), nullptr);
}

TEST_F(FindResource, MatchesANamedTypeWithoutRegardToCase) {
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(testres::kShared), u"wave"), nullptr);
    // A prefix of a registered type name must not match.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(testres::kShared), u"WAV"), nullptr);
}

TEST_F(FindResource, AnswersTheSameHandleForTheSameResource) {
    const LPCWSTR name = MAKEINTRESOURCEW(testres::kOddBytes);
    HRSRC first = FindResourceW(nullptr, name, RT_RCDATA);
    EXPECT_EQ(FindResourceW(nullptr, name, RT_RCDATA), first);
    // The handle must lie at or above 0x10000, a range that MAKEINTRESOURCE ids never reach.
    EXPECT_GE(reinterpret_cast<uintptr_t>(first), 0x10000u);
    EXPECT_EQ(SizeofResource(nullptr, first), 7u);
    // A string built from a char literal stops at the first zero byte, and these seven bytes
    // contain none.
    EXPECT_EQ(bytesOf(first), std::string("\1\2\3\4\5\6\7"));
}

TEST_F(FindResource, LoadsTheProgramsOwnPictures) {
    HRSRC level1 = FindResourceW(nullptr, MAKEINTRESOURCEW(500), RT_BITMAP);
    ASSERT_NE(level1, nullptr);
    // Info header, 16 palette entries and 19 rows of 12 bytes: no file header.
    constexpr DWORD kInfoHeader = 40, kPalette = 16 * 4, kPixels = 19 * 12;
    // 40 + 64 + 228 = 332 bytes. Twenty pixels at 4 bits fill 10 bytes, which are padded to the 12
    // bytes per row used here.
    EXPECT_EQ(SizeofResource(nullptr, level1), kInfoHeader + kPalette + kPixels);
    uint32_t headerSize = 0;
    // The first DWORD of a bitmap resource is the size of its own info header.
    std::memcpy(&headerSize, LoadResource(nullptr, level1), sizeof headerSize);
    EXPECT_EQ(headerSize, kInfoHeader);
}

TEST_F(FindResource, GivesAValidPointerForAnEmptyResource) {
    HRSRC empty = FindResourceW(nullptr, MAKEINTRESOURCEW(testres::kEmpty), RT_STRING);
    ASSERT_NE(empty, nullptr);
    // Even with zero bytes the loaded pointer is not null, so a caller can tell an empty resource
    // from a failed load.
    EXPECT_NE(LoadResource(nullptr, empty), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
}

TEST_F(FindResource, FailsQuietlyOnNullMissingAndForeignArguments) {
    EXPECT_EQ(FindResourceW(nullptr, nullptr, RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(500), nullptr), nullptr);
    // The picture is expected only under its number, so this string name must miss.
    EXPECT_EQ(FindResourceW(nullptr, u"LEVEL1", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(63999), RT_BITMAP), nullptr);

    // Null, the value exactly at 0x10000, and a high value with its low 16 bits clear are all
    // values FindResourceW never gave out here, so loading and sizing them must fail.
    const HRSRC foreign[] = {nullptr, reinterpret_cast<HRSRC>(uintptr_t(0x10000)),
                             reinterpret_cast<HRSRC>(~uintptr_t(0) << 16)};
    for (HRSRC h : foreign) {
        EXPECT_EQ(LoadResource(nullptr, h), nullptr);
        EXPECT_EQ(SizeofResource(nullptr, h), 0u);
    }
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

} // namespace
