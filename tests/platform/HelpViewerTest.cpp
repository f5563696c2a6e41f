/*
 * Exercises the emulated CreateProcessW as a help launcher: a request to PegHelp.exe with a help
 * file name becomes a viewer command line carrying a file URL under the program's directory. The
 * first fixture installs a process recorder in SetUp and clears it in TearDown, so those tests
 * only capture the argument vectors that would have been run. The launch fixture installs no
 * recorder, so its tests start a real shell script as the viewer through NOMLET2_HELP_VIEWER and
 * read back what it received.
 */
#include "platform/process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "process/HelpViewer.h"
#include "process/ProcessRecorder.h"
#include "support/HangLimit.h"
#include "support/TestEnvironment.h"

namespace {

using Arguments = std::vector<std::string>;

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each would-be launch appends its whole argument vector, so recorded.size() counts the
        // launches.
        platform::setProcessRecorder([this](const Arguments& arguments) { recorded.push_back(arguments); });
    }
    void TearDown() override { platform::setProcessRecorder({}); }

    // CreateProcessW takes a writable command line, so the text is copied into a local buffer
    // first; anything past 260 characters is dropped.
    BOOL openHelp(LPCWSTR application, const std::u16string& commandLine) {
        // Zero-filled, so a copy of up to 260 characters stays terminated by the 261st element.
        WCHAR buffer[261] = {};
        for (size_t i = 0; i < commandLine.size() && i < 260; ++i)
            buffer[i] = commandLine[i];
        return CreateProcessW(application, buffer, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                              nullptr);
    }

    std::vector<Arguments> recorded;
};

TEST_F(HelpViewerTest, TheHelpFileBesideTheProgramOpensInTheBrowser) {
    ASSERT_TRUE(openHelp(u"PegHelp.exe", u"nomlet2.htm"));
    ASSERT_EQ(recorded.size(), 1u);
    std::string expectedUrl = "file://" + platform::programDirectory() + "/nomlet2.htm";
    EXPECT_EQ(recorded[0], (Arguments{"xdg-open", expectedUrl}));
}

TEST_F(HelpViewerTest, AnAnchorFollowsTheFileName) {
    ASSERT_TRUE(openHelp(u"PegHelp.exe", u"nomlet2.htm#options"));
    ASSERT_EQ(recorded.size(), 1u);
    ASSERT_EQ(recorded[0].size(), 2u);
    EXPECT_EQ(recorded[0][1], "file://" + platform::programDirectory() + "/nomlet2.htm#options");
}

// The process information starts with a nonzero id so the test can tell that the call overwrote
// it: no process handle and an id of 0 come back.
TEST_F(HelpViewerTest, StartUpAndProcessInformationMayBeGivenAndComeBackEmpty) {
    WCHAR line[] = u"nomlet2.htm";
    STARTUPINFOW startup{sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION info{};
    info.dwProcessId = 99;
    // The lower-case name with an upper-case extension is still accepted, so the application name
    // is matched without regard to case.
    EXPECT_TRUE(
        CreateProcessW(u"peghelp.EXE", line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(info.dwProcessId, 0u);
}

// Each line is refused without recording anything: parent or absolute paths, either slash, shell
// characters, spaces or quotes, a leading dot, other extensions, an empty name, an anchor alone, a
// second '#', and a leading dash.
TEST_F(HelpViewerTest, ArgumentsThatCouldReachOutsideTheHelpFileAreRefused) {
    const std::u16string rejected[] = {u"../nomlet2.htm",  u"/etc/passwd",          u"docs/nomlet2.htm",
                                       u"..\\nomlet2.htm", u"nomlet2.htm;ls",       u"nomlet2.htm #x",
                                       u"nomlet2.htm#a b", u"nomlet2.htm#x\"y",     u".nomlet2.htm",
                                       u"script.sh",       u"nomlet2.desktop",      u"",
                                       u"#options",        u"nomlet2.htm#op#tions", u"-n.htm x"};
    for (const std::u16string& line : rejected) {
        EXPECT_FALSE(openHelp(u"PegHelp.exe", line)) << std::string(line.begin(), line.end());
    }
    EXPECT_TRUE(recorded.empty());
}

TEST_F(HelpViewerTest, OnlyTheHelpViewerIsKnown) {
    EXPECT_FALSE(openHelp(u"cmd.exe", u"nomlet2.htm"));
    // Only the bare name is known; the same name behind a folder is refused, as are a null
    // application and a null command line.
    EXPECT_FALSE(openHelp(u"\\Windows\\PegHelp.exe", u"nomlet2.htm"));
    EXPECT_FALSE(openHelp(nullptr, u"nomlet2.htm"));
    EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, nullptr));
    EXPECT_TRUE(recorded.empty());
}

TEST(HelpViewerArguments, TheDirectoryIsPercentEncodedAndMustBeAbsolute) {
    Arguments arguments = platform::helpViewerArguments(u"nomlet2.htm#options", "/opt/my games/n%2");
    ASSERT_EQ(arguments.size(), 2u);
    // The space becomes %20 and the '%' of "n%2" becomes %25, which gives "n%252", so the
    // directory cannot add escapes of its own.
    EXPECT_EQ(arguments[1], "file:///opt/my%20games/n%252/nomlet2.htm#options");
    EXPECT_TRUE(platform::helpViewerArguments(u"nomlet2.htm", "relative/dir").empty());
    EXPECT_TRUE(platform::helpViewerArguments(u"nomlet2.htm", "").empty());
}

TEST(HelpViewerArguments, AnEmptyAnchorIsLeftOut) {
    // A trailing '#' with nothing after it is dropped, and the name keeps its case.
    Arguments arguments = platform::helpViewerArguments(u"Nomlet2.HTML#", "/opt/nomlet2");
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[1], "file:///opt/nomlet2/Nomlet2.HTML");
}

// Starts a real viewer: a script that writes the arguments it was given.
class HelpViewerLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        // The script prints each argument on its own line into a temporary file and renames it
        // afterwards, so the .out file appears only when it is complete.
        std::ofstream(viewer_)
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
        ASSERT_EQ(chmod(viewer_.c_str(), 0700), 0);
    }

    // The viewer runs on its own; the limit only catches one that never writes.
    std::string waitForOutput() {
        // Polls every 10 ms; an empty string means the viewer wrote nothing before the hang limit.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(viewer_ + ".out");
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    testsupport::ScratchDirectory scratch_;
    // Declared after scratch_ so the scratch path already exists when this initialiser runs.
    const std::string viewer_ = scratch_.path() + "/viewer";
    testsupport::ScopedVariable configuredViewer_{"NOMLET2_HELP_VIEWER", nullptr};
    testsupport::ScopedVariable path_{"PATH", std::getenv("PATH")};
};

TEST_F(HelpViewerLaunchTest, TheViewerGetsTheUrlAsOneArgumentWithoutAShell) {
    setenv("NOMLET2_HELP_VIEWER", viewer_.c_str(), 1);
    WCHAR line[261] = u"nomlet2.htm#options";
    ASSERT_TRUE(
        CreateProcessW(u"PegHelp.exe", line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    // A single trailing newline shows that the URL, '#' included, reached the viewer as exactly
    // one argument.
    EXPECT_EQ(waitForOutput(), "file://" + platform::programDirectory() + "/nomlet2.htm#options\n");
}

// The game ignores SIGPIPE, and an ignored signal stays ignored across exec: the viewer, like any program
// at a pipe, must still be ended by a reader that went away.
TEST_F(HelpViewerLaunchTest, TheViewerGetsSigpipeAtItsDefaultThoughTheGameIgnoresIt) {
    std::ofstream(viewer_)
        << "#!/bin/sh\ngrep SigIgn /proc/$$/status > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    setenv("NOMLET2_HELP_VIEWER", viewer_.c_str(), 1);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    // SIGPIPE is ignored only around the launch and restored before the ASSERT, so a failure
    // cannot leave it ignored for later tests.
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &saved), 0);
    WCHAR line[261] = u"nomlet2.htm";
    const BOOL started =
        CreateProcessW(u"PegHelp.exe", line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
    sigaction(SIGPIPE, &saved, nullptr);
    ASSERT_TRUE(started);

    const std::string ignored = waitForOutput(); // "SigIgn:\t" and the mask in hex
    const size_t colon = ignored.find(':');
    ASSERT_NE(colon, std::string::npos) << ignored;
    const unsigned long long mask = std::strtoull(ignored.c_str() + colon + 1, nullptr, 16);
    // Bit n-1 of the hex mask stands for signal n; SIGPIPE is 13 on Linux, so the bit tested is
    // 0x1000.
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << ignored;
}

TEST_F(HelpViewerLaunchTest, AViewerThatCannotBeStartedFailsWithOneLineSayingWhy) {
    struct Case {
        const char* viewer; // null: the default
        std::string why;
    };
    const std::string notRunnable = scratch_.path() + "/plain";
    std::ofstream(notRunnable) << "not a program\n";
    // Readable but not executable, so starting it must fail.
    chmod(notRunnable.c_str(), 0600);
    const Case cases[] = {
        {nullptr, "xdg-open was not found on PATH"},
        {"relative/viewer", "NOMLET2_HELP_VIEWER must be an absolute path, not \"relative/viewer\""},
        {notRunnable.c_str(), "cannot run " + notRunnable},
    };
    // With PATH pointing at the scratch folder, the first case finds no xdg-open; it relies on
    // NOMLET2_HELP_VIEWER still being unset, so it must stay first.
    setenv("PATH", scratch_.path().c_str(), 1); // holds no xdg-open
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.viewer)
            setenv("NOMLET2_HELP_VIEWER", c.viewer, 1);
        WCHAR line[261] = u"nomlet2.htm";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CreateProcessW(u"PegHelp.exe", line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    nullptr, nullptr));
        std::string messages = testing::internal::GetCapturedStderr();
        // Exactly one newline: the reason is reported once, on one line.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find("cannot open the help: " + c.why), std::string::npos) << messages;
    }
}

} // namespace
