/*
 * Pins down the random helpers. randomUpTo(n) scales one value r of the installed source, from 0
 * to 32767, to the floor of r*n/32767. seedRandom multiplies the tick count by each nonzero
 * minute, second and millisecond, wrapping at 32 bits, and folds the product into one seed below
 * 65536 for the source. A stub source replays queued values and records seeds while each test
 * runs; rand15 is checked on its own.
 */
#include "data/Random.h"

#include <vector>

#include <gtest/gtest.h>

#include "VirtualClock.h"
#include "platform/system.h"
#include "system/RandomSource.h"

namespace {

// Hands out the queued values in turn and remembers the seed.
class StubRandomSource : public platform::RandomSource {
public:
    void seed(unsigned seed) override { seeds.push_back(seed); }
    // Cycles through values by index, and gives 0 when none are queued.
    int next() override { return values.empty() ? 0 : values[index++ % values.size()]; }

    std::vector<int> values;
    std::vector<unsigned> seeds;
    size_t index = 0;
};

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setRandomSource(&stub); }
    void TearDown() override { platform::setRandomSource(nullptr); }

    // One queued value makes the next draw see exactly that value.
    int32_t drawWith(int generatorValue, int32_t n) {
        stub.values = {generatorValue};
        return randomUpTo(n);
    }

    StubRandomSource stub;
};

TEST_F(RandomTest, UpToZeroIsAlwaysZero) {
    for (int r : {0, 1, 16383, 32766, 32767})
        EXPECT_EQ(drawWith(r, 0), 0) << r;
}

// With n at 255, r 128 gives 32640/32767, floor 0, and r 129 gives 32895/32767, floor 1; 32766
// still floors to 254, so only 32767 yields 255.
TEST_F(RandomTest, UpTo255ReachesTheTopOnlyForTheGeneratorsTopValue) {
    struct Case {
        int r;
        int32_t expected;
    };
    const Case cases[] = {{0, 0},       {128, 0},     {129, 1},     {16383, 127}, {16384, 127},
                          {32638, 253}, {32639, 254}, {32766, 254}, {32767, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(drawWith(c.r, 255), c.expected) << c.r;
    for (int r = 0; r < 32767; ++r)
        ASSERT_LT(drawWith(r, 255), 255) << r;
}

TEST_F(RandomTest, EveryResultIsTheFloorOfTheExactQuotient) {
    // The expected value is the same floor, taken in 64-bit arithmetic.
    for (int32_t n : {1, 2, 3, 7, 18, 19, 100, 1000, 32767, 65536})
        for (int r = 0; r <= 32767; r += 97)
            ASSERT_EQ(drawWith(r, n), static_cast<int32_t>(int64_t(r) * n / 32767)) << r << " " << n;
}

class SeedTest : public RandomTest {
protected:
    // The virtual clock is installed for this call only; the date and hour stay fixed.
    unsigned seedAt(uint32_t ticks, WORD minute, WORD second, WORD milliseconds) {
        platform::VirtualClock clock;
        platform::ScopedClock installed(clock);
        clock.setTickCount(ticks);
        clock.setSystemTime(SYSTEMTIME{2024, 5, 0, 17, 10, minute, second, milliseconds});
        stub.seeds.clear();
        seedRandom();
        EXPECT_EQ(stub.seeds.size(), 1u);
        return stub.seeds.empty() ? 0 : stub.seeds[0];
    }

    // This XORs the high half with the low half: 0x00010002 folds to 3, always below 65536.
    static unsigned fold(uint32_t t) { return (t >> 16) ^ (t & 0xFFFF); }
};

TEST_F(SeedTest, ZeroTimeFieldsAreSkippedInTheProduct) {
    struct Case {
        WORD minute;
        WORD second;
        WORD milliseconds;
        uint32_t product;
    };
    const uint32_t ticks = 123456;
    // A zero field is left out rather than multiplied in; with all three zero, ticks alone
    // (0x1E240) folds to 0x1 ^ 0xE240 = 0xE241.
    const Case cases[] = {
        {7, 11, 13, ticks * 13u * 11u * 7u},
        {7, 11, 0, ticks * 11u * 7u},
        {7, 0, 13, ticks * 13u * 7u},
        {0, 11, 13, ticks * 13u * 11u},
        {0, 0, 0, ticks},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seedAt(ticks, c.minute, c.second, c.milliseconds), fold(c.product))
            << c.minute << ":" << c.second << "." << c.milliseconds;
}

TEST_F(SeedTest, ProductsWrapAt32BitsAndTheSeedStaysBelow65536) {
    const uint32_t ticks = 0xFEDCBA98u;
    uint32_t product = ticks * 999u * 59u * 59u; // wraps
    unsigned seed = seedAt(ticks, 59, 59, 999);
    EXPECT_EQ(seed, fold(product));
    EXPECT_LT(seed, 65536u);
}

TEST(Rand15, TheBuiltInGeneratorStaysIn15BitsAndRepeatsForASeed) {
    srand15(12345);
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        int v = rand15();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RAND15_MAX);
        first.push_back(v);
    }
    srand15(12345);
    for (int v : first)
        ASSERT_EQ(rand15(), v);
}

} // namespace
