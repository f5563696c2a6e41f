#pragma once
// Runs one test of this test program in a child process, for a test whose other half must run in a
// process of its own. gtest ends with 0 when that test is skipped or the filter matches nothing, so
// the exit status alone proves nothing: the child's report must show that very test passed.

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Everything written to fd, read from its start.
inline std::string readWholeFile(int fd) {
    std::string text;
    if (lseek(fd, 0, SEEK_SET) != 0)
        return text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    return text;
}

// Succeeds only when the child ended with 0 and its report has the test's own OK line and no skip;
// test is a full name, "Suite.Name", not a pattern. The child's errors go where this process's go.
inline testing::AssertionResult runChildTest(const std::string& test,
                                             std::vector<std::string> extraEnvironment = {},
                                             std::chrono::seconds limit = kHangLimit) {
    const int report = memfd_create("child-test-report", MFD_CLOEXEC);
    if (report < 0)
        return testing::AssertionFailure() << "no file for the report of " << test;
    // Plain lines of a fixed form, whatever this run was told by GTEST_COLOR and the like.
    const pid_t child = spawnChildProcess(
        "/proc/self/exe",
        {"--gtest_filter=" + test, "--gtest_color=no", "--gtest_brief=0", "--gtest_print_time=0"},
        std::move(extraEnvironment), -1, report);
    const int code = child == 0 ? -1 : waitForChildProcess(child, limit);
    const std::string text = readWholeFile(report);
    close(report);

    const bool passed = text.find("\n[       OK ] " + test + "\n") != std::string::npos;
    const bool skipped = text.find("[  SKIPPED ]") != std::string::npos;
    if (code == 0 && passed && !skipped)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << test << " did not run and pass in its own process (exit status " << code
           << (skipped ? ", skipped" : "") << (passed ? "" : ", no OK line") << "); its report:\n"
           << text;
}

} // namespace testsupport
