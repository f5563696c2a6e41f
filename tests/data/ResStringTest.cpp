// loadResString: the game's one way to a text of the string table.

#include "data/ResString.h"
#include "resources/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResString : public testing::Test {
protected:
    // The '#' fill lets each test see which units loadResString wrote.
    void SetUp() override {
        testres::registerTestResources();
        std::fill(std::begin(buffer), std::end(buffer), u'#');
    }

    WCHAR buffer[kResStringSize];
};

TEST_F(ResString, AnswersTheBufferHoldingTheText) {
    // On success, the answer is the buffer itself.
    EXPECT_EQ(loadResString(buffer, 61815), buffer);
    EXPECT_EQ(std::u16string(buffer), u"Note");
}

TEST_F(ResString, UsesOnlyTheLowSixteenBitsOfTheId) {
    // Bits set above the low sixteen still give the same text.
    EXPECT_EQ(loadResString(buffer, 0xABCD0000u | 61815), buffer);
    EXPECT_EQ(std::u16string(buffer), u"Note");
}

TEST_F(ResString, AnswersNullAndAnEmptyBufferForAMissingOrEmptyText) {
    // 2102 has no text and kEmpty has an empty one; both answer null and leave a terminator both
    // at the start and at the last unit.
    const UINT misses[] = {2102, testres::kEmpty};
    for (UINT id : misses) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(loadResString(buffer, id), nullptr) << id;
        EXPECT_EQ(buffer[0], 0) << id << ": stale text left behind";
        EXPECT_EQ(buffer[kResStringSize - 1], 0) << id;
    }
}

TEST_F(ResString, CutsALongTextToTheBufferAndTerminatesIt) {
    // A text longer than the buffer keeps kResStringSize - 1 units and a terminator.
    EXPECT_EQ(loadResString(buffer, testres::kLong), buffer);
    EXPECT_EQ(buffer[kResStringSize - 1], 0);
    EXPECT_EQ(std::u16string(buffer), testres::longText().substr(0, kResStringSize - 1));
}

} // namespace
