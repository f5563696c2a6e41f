/*
 * Checks two float helpers: truncateToInt rounds toward zero, clamps values outside the int32
 * range to its limits and turns NaN into 0, and cellIndexAt finds a cell index by multiplying by
 * the float nearest a twelfth.
 */
#include "game/MazeGeometry.h"

#include <gtest/gtest.h>

#include <limits>

struct TruncationCase {
    float value;
    int32_t expected;
};

class Truncation : public testing::TestWithParam<TruncationCase> {};

TEST_P(Truncation, GoesTowardZeroAndSaturatesOutsideTheIntRange) {
    EXPECT_EQ(truncateToInt(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Truncation,
                         testing::Values(TruncationCase{11.999f, 11}, TruncationCase{-0.5f, 0},
                                         TruncationCase{-11.999f, -11},
                                         TruncationCase{1e30f, std::numeric_limits<int32_t>::max()},
                                         TruncationCase{-1e30f, std::numeric_limits<int32_t>::min()},
                                         TruncationCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// The product lands on whole numbers at the boundaries: 12.0 gives 1 and 240.0 gives 20, while
// 11.999 still gives 0.
TEST(CellIndex, MultipliesByTheFloatNearestATwelfth) {
    EXPECT_EQ(cellIndexAt(11.999f), 0);
    EXPECT_EQ(cellIndexAt(12.0f), 1);
    EXPECT_EQ(cellIndexAt(239.9f), 19);
    EXPECT_EQ(cellIndexAt(240.0f), 20);
}
