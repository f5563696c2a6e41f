// A test run in a child process counts only when the child ran that very test and it passed: a child
// whose test failed, was skipped, is missing or ended early fails its parent, though each but the
// failure ends with 0.

#include "support/ChildTest.h"

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* kOutcomeVariable = "NOMLET2_TEST_CHILD_OUTCOME";
constexpr const char* kChildTest = "ChildTestOutcome.AsItsParentTellsIt";

// Started by the test below as a separate process; skipped when run on its own.
TEST(ChildTestOutcome, AsItsParentTellsIt) {
    const char* outcome = std::getenv(kOutcomeVariable);
    if (!outcome)
        GTEST_SKIP() << "runs only in the process the next test starts";
    const std::string told = outcome;
    if (told == "skip")
        GTEST_SKIP() << "told to";
    if (told == "end early")
        _exit(0);
    EXPECT_EQ(told, "pass");
}

TEST(RunChildTest, SucceedsOnlyWhenTheChildRanTheNamedTestAndItPassed) {
    if (std::getenv(kOutcomeVariable))
        GTEST_SKIP() << "this process is the one started";
    const struct {
        const char* test;
        const char* outcome;
        bool succeeds;
    } cases[] = {
        {kChildTest, "pass", true},
        {kChildTest, "fail", false},
        {kChildTest, "skip", false},
        {kChildTest, "end early", false},
        {"ChildTestOutcome.ARenamedTest", "pass", false},
        {"ChildTestOutcome.*", "pass", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.test) + " told to " + c.outcome);
        const testing::AssertionResult result =
            testsupport::runChildTest(c.test, {std::string(kOutcomeVariable) + "=" + c.outcome});
        EXPECT_EQ(bool(result), c.succeeds) << result.message();
    }
}

} // namespace
