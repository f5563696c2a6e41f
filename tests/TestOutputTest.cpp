// Where the test program keeps the pictures it writes: the folder the run is given, else one in the
// run's settings home, so two runs side by side never write the same file.

#include "support/TestOutput.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(TestOutputFolder, TheGivenFolderWinsThenTheSettingsHomeThenTheBuildTree) {
    const struct {
        const char* output; // null: unset
        const char* home;
        std::string folder;
    } cases[] = {
        {"/runs/one-process", "/runs/home", "/runs/one-process"},
        {nullptr, "/runs/home", "/runs/home/test-output"},
        {"", "/runs/home", "/runs/home/test-output"},
        {nullptr, nullptr, NOMLET2_BINARY_DIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output ? c.output : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        testsupport::ScopedVariable output("NOMLET2_TEST_OUTPUT", c.output);
        testsupport::ScopedVariable home("NOMLET2_HOME", c.home);
        EXPECT_EQ(testsupport::outputFolderAtStart(), c.folder);
    }
}

} // namespace
