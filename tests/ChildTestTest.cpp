// A test run in a child process counts only when the child ran that very test, it passed and the child
// ended with 0: a child whose test failed, was skipped, is missing or ended early fails its parent,
// though each but the failure ends with 0, and so does one that passed and then ended with another
// status, as a leak report at exit does.

#include "support/ChildTest.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* kOutcomeVariable = "NOMLET2_TEST_CHILD_OUTCOME";
constexpr const char* kChildTest = "ChildTestOutcome.AsItsParentTellsIt";
// What the sanitizers end a process with when they report at its exit.
constexpr int kReportAtExitCode = 23;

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
    // Run twice (GTEST_REPEAT): the report shows the OK line of the first run beside the skip.
    static int runs = 0;
    if (told == "pass, then skip" && ++runs > 1)
        GTEST_SKIP() << "told to, the second time";
    // After the OK line and the summary, as the leak checker ends a process.
    if (told == "pass, then end with a report")
        std::atexit([] {
            std::fflush(stdout);
            _exit(kReportAtExitCode);
        });
    EXPECT_TRUE(told == "pass" || told == "pass, then skip" || told == "pass, then end with a report")
        << told;
}

TEST(RunChildTest, SucceedsOnlyWhenTheChildRanTheNamedTestAndItPassedAndEndedWithZero) {
    if (std::getenv(kOutcomeVariable))
        GTEST_SKIP() << "this process is the one started";
    const struct {
        const char* test;
        const char* outcome;
        std::vector<std::string> environment;
        bool succeeds;
    } cases[] = {
        {kChildTest, "pass", {}, true},
        {kChildTest, "pass, then skip", {}, true},
        {kChildTest, "fail", {}, false},
        {kChildTest, "skip", {}, false},
        {kChildTest, "end early", {}, false},
        {kChildTest, "pass, then end with a report", {}, false},
        {kChildTest, "pass, then skip", {"GTEST_REPEAT=2"}, false},
        {"ChildTestOutcome.ARenamedTest", "pass", {}, false},
        {"ChildTestOutcome.*", "pass", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.test) + " told to " + c.outcome);
        std::vector<std::string> environment = c.environment;
        environment.push_back(std::string(kOutcomeVariable) + "=" + c.outcome);
        const testing::AssertionResult result = testsupport::runChildTest(c.test, environment);
        EXPECT_EQ(bool(result), c.succeeds) << result.message();
    }
}

} // namespace
