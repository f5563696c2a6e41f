// What the program says at the terminal: every line under its name, and whatever it quotes (a folder's
// name, an option, an environment value) escaped, so that no escape sequence, line break or direction
// override reaches the terminal raw. A stderr nobody reads any more never ends the run before it saves.

#include "ProgramCopies.h"
#include "frame/FrameTestSupport.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include "StartupOptions.h"
#include "dialogs/OptionsDialog.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using copies::Ended;
using copies::kDesktopArguments;
using copies::kEndLimit;
using copies::kStartLimit;
using copies::kStoredLaunches;
using frametest::AppTest;
using testsupport::RunningProgram;

// A terminal's title sequence, a line break that would start a forged line, a direction override and a
// line separator; and the same as every message must show them.
const std::string kHostile = "a\x1B]0;owned\x07\nnomlet2: forged \u202Eb\u2028c";
const std::string kHostileShown = "a\\x1B]0;owned\\x07\\x0Anomlet2: forged \\xE2\\x80\\xAEb\\xE2\\x80\\xA8c";

// What a run that ended by itself wrote to stderr, and how it ended.
Ended run(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) {
    return copies::runCopy(arguments, std::move(environment));
}

// Each line is one message of the program's, and not one byte of a control, a direction override or a
// line separator is left in it.
void expectEscapedLines(const std::string& text, const std::string& expected) {
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    ASSERT_TRUE(text.ends_with('\n')) << text;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        EXPECT_EQ(text.compare(start, 9, "nomlet2: "), 0) << text.substr(start, end - start);
        start = end + 1;
    }
    const auto control = [](unsigned char byte) { return byte != '\n' && (byte < 0x20 || byte == 0x7F); };
    EXPECT_EQ(std::count_if(text.begin(), text.end(), control), 0) << text;
    for (const char* raw : {"\u202E", "\u2028", "\xC2\x9B"})
        EXPECT_EQ(text.find(raw), std::string::npos) << text;
}

TEST(AppMessages, OptionsAndEnvironmentValuesAreQuotedEscapedOnOneLine) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int code;
        std::string expected;
        bool usage; // the usage text follows the line
    };
    testsupport::ScratchDirectory scratch;
    const Case cases[] = {
        {"an unknown option", {"--" + kHostile}, {}, 2, "unknown option '--" + kHostileShown + "'", true},
        {"an option's value",
         {"--device", kHostile},
         {},
         2,
         "value '" + kHostileShown + "' for --device",
         true},
        {"the device variable",
         {"--help"},
         {"NOMLET2_DEVICE=" + kHostile},
         0,
         "ignoring NOMLET2_DEVICE=" + kHostileShown + "\n",
         false},
        {"the shell variable",
         {"--help"},
         {"NOMLET2_SHELL=" + kHostile},
         0,
         "ignoring NOMLET2_SHELL=" + kHostileShown + "\n",
         false},
        {"a script's name",
         {"--script", scratch.path() + "/" + kHostile},
         {},
         2,
         "the script \"" + scratch.path() + "/" + kHostileShown + "\"",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> environment = c.environment;
        environment.push_back("NOMLET2_HOME=" + scratch.path());
        const Ended said = run(c.arguments, environment);
        EXPECT_EQ(said.code, c.code) << said.message;
        std::string lines = said.message;
        if (c.usage) {
            const std::string usage = platform::startupUsage();
            ASSERT_TRUE(lines.ends_with(usage)) << lines;
            lines.resize(lines.size() - usage.size());
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        expectEscapedLines(lines, c.expected);
    }
}

// A folder's name goes into the lines of a copy that gives way, and into the one of a copy that cannot
// use its folder at all.
TEST(AppMessages, ASettingsFoldersNameIsQuotedEscapedOnOneLine) {
    testsupport::ScratchDirectory scratch;
    const std::string folder = scratch.path() + "/" + kHostile;
    const std::string shown = scratch.path() + "/" + kHostileShown;
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    testsupport::ScopedVariable home("NOMLET2_HOME", folder.c_str());
    testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    const std::string script = scratch.path() + "/beside.script";
    std::ofstream(script) << "frames 5\nquit\n";
    {
        RunningProgram first(kDesktopArguments, testsupport::offscreenDesktop());
        ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, first, kStartLimit))
            << "the first copy did not start";

        const Ended second = run(kDesktopArguments, testsupport::offscreenDesktop());
        EXPECT_EQ(second.code, 0) << second.message;
        EXPECT_EQ(std::count(second.message.begin(), second.message.end(), '\n'), 1) << second.message;
        expectEscapedLines(second.message, "nomlet2: another copy is already running on " + shown + "; ");

        const Ended scripted = run({"--script", script});
        EXPECT_EQ(scripted.code, 2) << scripted.message;
        EXPECT_EQ(std::count(scripted.message.begin(), scripted.message.end(), '\n'), 1) << scripted.message;
        expectEscapedLines(scripted.message, "nomlet2: the settings folder " + shown + " is in use");

        first.signal(SIGTERM);
        EXPECT_EQ(first.exitCodeWithin(kEndLimit), std::optional<int>(0));
    }

    // Too long a path to be used: the copy says why and plays without it.
    std::string tooLong = folder;
    while (tooLong.size() <= PATH_MAX)
        tooLong += "/" + kHostile;
    const Ended unused = run({"--script", script}, {"NOMLET2_HOME=" + tooLong});
    EXPECT_EQ(unused.code, 0) << unused.message;
    EXPECT_EQ(std::count(unused.message.begin(), unused.message.end(), '\n'), 1) << unused.message;
    expectEscapedLines(unused.message, "nothing is saved this run");
}

// A folder named with an escape character and one named with the four characters that show it are told
// apart in what the program says of them: of a script in it that cannot be read, and of a settings folder
// in it that cannot be made.
TEST(AppMessages, AFolderWithAnEscapeAndOneWithTextThatLooksLikeItsEscapeAreShownApart) {
    testsupport::ScratchDirectory scratch;
    const std::string names[] = {"a\x1B"
                                 "b",
                                 "a\\x1Bb"};
    const std::string shown[] = {"a\\x1Bb", "a\\x5Cx1Bb"};
    // Where a run that cannot use its settings folder keeps its lock.
    testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(shown[i]);
        const std::string folder = scratch.path() + "/" + names[i];
        const std::string shownFolder = scratch.path() + "/" + shown[i];
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        std::ofstream(folder + "/run.script") << "quit\n";
        std::ofstream(folder + "/file") << "not a folder\n";

        const Ended noScript = run({"--script", folder + "/missing.script"}, {"NOMLET2_HOME=" + folder});
        EXPECT_EQ(noScript.code, 2) << noScript.message;
        EXPECT_EQ(std::count(noScript.message.begin(), noScript.message.end(), '\n'), 1) << noScript.message;
        expectEscapedLines(noScript.message, "\"" + shownFolder + "/missing.script\"");

        const Ended noFolder =
            run({"--script", folder + "/run.script"}, {"NOMLET2_HOME=" + folder + "/file/settings"});
        EXPECT_EQ(noFolder.code, 0) << noFolder.message;
        EXPECT_EQ(std::count(noFolder.message.begin(), noFolder.message.end(), '\n'), 1) << noFolder.message;
        expectEscapedLines(noFolder.message, " " + shownFolder + "/file/settings ");
    }
}

// Started with stdin, stdout and stderr closed (`nomlet2 >&- 2>&- <&-`, as some launchers start it), a
// run on a damaged store has lines to say: they go to /dev/null, never into a file or the display's
// connection that took a closed stream's number, and the run ends on SIGTERM and saves.
TEST_F(AppTest, ARunStartedWithItsStreamsClosedSaysItsLinesNowhereAndEndsOnSigtermAndSaves) {
    settings.launchCount = kStoredLaunches;
    ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
    restart();
    const std::string home = std::getenv("NOMLET2_HOME");
    std::ofstream(home + "/registry.reg", std::ios::app) << "a damaged line\n";

    RunningProgram program(kDesktopArguments, testsupport::offscreenDesktop(), testsupport::kClosedStreams);
    ASSERT_TRUE(testsupport::waitUntil(testsupport::desktopCopyShowsItsWindow, program, kStartLimit))
        << "the copy did not start";
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        const std::string descriptor =
            "/proc/" + std::to_string(program.pid()) + "/fd/" + std::to_string(stream);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(descriptor, error).string(), "/dev/null")
            << stream << error.message();
    }
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitCodeWithin(kEndLimit), std::optional<int>(0));

    for (const auto& entry : std::filesystem::directory_iterator(home)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(text.find("nomlet2:"), std::string::npos) << entry.path();
    }
    restart();
    Settings stored;
    stored.load(key);
    EXPECT_EQ(stored.launchCount, kStoredLaunches + 1) << "the run was not saved";
}

// The player's change is saved at the end of a run that wrote its every message into a pipe whose
// reader had gone (as `nomlet2 2>&1 | head -n 1` leaves it): a damaged store and bad environment
// values give it several lines to write.
TEST_F(AppTest, ARunWhoseStderrNobodyReadsGoesOnToItsEndAndSavesTheChange) {
    settings.launchCount = kStoredLaunches;
    settings.m_eSpeed = Settings::kSpeedRun;
    ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
    restart(); // as the end of an earlier run: the values reach the file

    const std::string home = std::getenv("NOMLET2_HOME");
    {
        std::ofstream damage(home + "/registry.reg", std::ios::app);
        for (int line = 0; line < 3; ++line)
            damage << "a damaged line\n";
    }
    const std::string script = home + "/options.script";
    std::ofstream(script) << "frames 30\n"
                             "menu View/Options...\n"
                             "frames 10\n"
                             "expect-window Options\n"
                             "click "
                          << OptionsDialog::kCrawlId << "\nclick " << IDOK << "\nframes 10\n";

    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    close(pipeEnds[0]);
    RunningProgram program({"--script", script}, {"NOMLET2_DEVICE=huge", "NOMLET2_SHELL=maybe"}, pipeEnds[1]);
    close(pipeEnds[1]);
    EXPECT_EQ(program.exitCodeWithin(kEndLimit), std::optional<int>(0)) << "it did not end by itself";

    restart();
    Settings stored;
    stored.load(key);
    EXPECT_EQ(stored.m_eSpeed, Settings::kSpeedCrawl) << "the change was lost";
    EXPECT_EQ(stored.launchCount, kStoredLaunches + 1);
}

} // namespace
