// LoadStringW: bounded copies, the length it answers, and what a miss leaves in the buffer.

#include "platform/platform.h"
#include "resources/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// This is larger than the 1024 the game's own calls use, so the '#' fill beyond cchMax can reveal
// an overrun.
constexpr int kBufferSize = 1100;

class LoadString : public testing::Test {
protected:
    void SetUp() override {
        testres::registerTestResources();
        // The '#' fill marks every unit that LoadStringW did not write.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
    }

    WCHAR buffer[kBufferSize];
};

struct CopyCase {
    const char* name;
    UINT id;
    int cchMax;
    int answer;
    std::u16string text;
};

// LoadStringW copies at most cchMax − 1 units, terminates them, and returns the count copied:
// "Hello" into 5 units gives "Hell" and 4.
TEST_F(LoadString, CopiesAtMostOneUnitLessThanTheBufferAndTerminates) {
    const std::u16string longText = testres::longText();
    const CopyCase cases[] = {
        {"roomy buffer", testres::kHello, 64, 5, u"Hello"},
        {"exact fit", testres::kHello, 6, 5, u"Hello"},
        {"one short", testres::kHello, 5, 4, u"Hell"},
        {"room for the terminator only", testres::kHello, 1, 0, u""},
        {"long text into the game's 1024", testres::kLong, 1024, 1023, longText.substr(0, 1023)},
        {"long text into a large buffer", testres::kLong, kBufferSize, kBufferSize - 1,
         longText.substr(0, kBufferSize - 1)},
    };
    for (const CopyCase& c : cases) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(nullptr, c.id, buffer, c.cchMax), c.answer) << c.name;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.name;
        // When cchMax equals the whole buffer there is no unit after it to check.
        if (c.cchMax < kBufferSize) {
            EXPECT_EQ(buffer[c.cchMax], u'#') << c.name << ": wrote past the buffer";
        }
    }
}

TEST_F(LoadString, AnswersZeroAndLeavesAnEmptyTextForAMissingOrEmptyString) {
    // An empty string, an unregistered id and a high id must all give a zero answer and a
    // terminator in the first unit.
    const UINT misses[] = {testres::kEmpty, 2102, 63999};
    for (UINT id : misses) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(nullptr, id, buffer, kBufferSize), 0) << id;
        EXPECT_EQ(buffer[0], 0) << id;
    }
}

TEST_F(LoadString, UsesOnlyTheLowSixteenBitsOfTheId) {
    EXPECT_EQ(LoadStringW(nullptr, 0x10000 | testres::kHello, buffer, kBufferSize), 5);
    EXPECT_EQ(std::u16string(buffer), u"Hello");
}

TEST_F(LoadString, GivesAPointerToTheTextWhenTheSizeIsZero) {
    LPCWSTR text = nullptr;
    // With a size of zero, the buffer argument becomes a place to store a pointer to the
    // resource's own text. The test therefore reads the length from the answer rather than from a
    // terminator.
    EXPECT_EQ(LoadStringW(nullptr, testres::kHello, reinterpret_cast<LPWSTR>(&text), 0), 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 5), u"Hello");
}

TEST_F(LoadString, FailsQuietlyOnANullBufferOrNegativeSize) {
    EXPECT_EQ(LoadStringW(nullptr, testres::kHello, nullptr, 10), 0);
    EXPECT_EQ(LoadStringW(nullptr, testres::kHello, buffer, -1), 0);
    // A negative size must not write even the terminator.
    EXPECT_EQ(buffer[0], u'#');
}

} // namespace
