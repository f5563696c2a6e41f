#pragma once
// For a test whose promise is a time (a wait ends after about its time out, a later copy gives way
// within its wait): the time is measured against something plain timed beside it in the same run,
// which a busy machine holds back alike. A fixed bound would fail there, or be so generous that it
// proves nothing; the hang limit only catches hangs.

#include <gtest/gtest.h>

#include <chrono>

namespace testsupport {

using Milliseconds = std::chrono::milliseconds;

// How many times its yardstick a step may take and still count as taking about as long: a busy
// machine holds one step back more than the next, but not by that much.
inline constexpr int kFewTimes = 3;

inline Milliseconds timeSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
}

// How long step took.
template <typename Step> Milliseconds timeOf(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return timeSince(start);
}

// Whether took lies between least and most, with the figures when not.
inline testing::AssertionResult tookBetween(Milliseconds took, Milliseconds least, Milliseconds most) {
    if (took >= least && took <= most)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "took " << took.count() << " ms, not between " << least.count()
                                       << " and " << most.count() << " ms";
}

} // namespace testsupport
