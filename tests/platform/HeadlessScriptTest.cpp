// The script runner refuses what it cannot use instead of running something else: paths that are not
// scripts, lines that make no sense (all checked before the first runs, and again as they run),
// screenshots that could not be written. Its messages are short and never pass control bytes, broken
// UTF-8 or other characters that do not print to the terminal. A long script costs no more memory
// than a short one.

#include "platform/core/automation/HeadlessScript.h"
#include "WindowTestSupport.h"
#include "gdi/PngWriter.h"
#include "support/ChildProcess.h"
#include "support/HangLimit.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The file is read whole in binary mode, so bytes such as carriage returns come back unchanged.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// This is the program under test, in the build folder; the child-process tests give it
// environments of their own.
const std::string kProgram = std::string(NOMLET2_BINARY_DIR) + "/nomlet2";

using testsupport::entriesOf;

// What lstat tells of a thing: enough to see that it was neither replaced nor changed.
struct Identity {
    ino_t inode = 0;
    mode_t mode = 0;
    dev_t device = 0; // of a device node
    off_t size = 0;
    // All four fields are compared. A replaced file shows a new inode, and a changed one shows
    // another mode or size.
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so for a link the link's own identity is taken. A failed call
    // is reported and the fields stay 0.
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return Identity{info.st_ino, info.st_mode, info.st_rdev, info.st_size};
}

// This makes a 64×64 colour picture whose pixels vary with x and y, kept to 24 bits. If the
// surface cannot be made, null comes back, and every caller asserts on it.
std::unique_ptr<platform::Surface> testPicture() {
    auto surface = platform::Surface::create(64, 64, platform::PixelFormat::Colour);
    for (int y = 0; surface && y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            surface->setPixel(x, y,
                              (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) &
                                  0xFFFFFF);
    return surface;
}

class HeadlessScriptRun : public WindowTest {
protected:
    // Runs the script against one window until the script's end closes it; answers the stderr, each
    // line of it under the program's name.
    std::string run(platform::HeadlessScript& script) {
        testsupport::ScopedProgramName name;
        session.follow(script);
        main = makeTopLevel();
        // Only WM_DESTROY is acted on: it posts the quit message that makes GetMessageW answer 0,
        // which ends the loop below.
        handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_DESTROY)
                PostQuitMessage(0);
            return std::nullopt;
        };
        // Stderr is captured only around the loop, so the answer holds what was printed while the
        // script ran.
        testing::internal::CaptureStderr();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return testing::internal::GetCapturedStderr();
    }

    // The window is kept after run so that tests can count the messages it received.
    HWND main = nullptr;
};

struct BadLine {
    const char* line;
    const char* what; // the message after "script line 3: "
};

TEST(HeadlessScriptChecking, EveryLineIsCheckedBeforeAnyRunsAndTheFirstBadOneIsNamed) {
    // 4294967297 is 2^32 + 1 and would read as 1 if cut to 32 bits. The range errors expected for
    // it and for 4294967296 show that numbers are checked whole.
    const BadLine cases[] = {
        {"tap 120", "tap needs X Y"},
        {"wheel 120 100", "wheel needs X Y NOTCHES"},
        {"frames -5", "number out of range (0 to 134217727)"},
        {"key nosuchkey", "unknown key \"nosuchkey\""},
        {"answer maybe", "answer needs ok, cancel, yes or no"},
        {"screenshot", "screenshot needs a file"},
        {"jump 3", "unknown command \"jump\""},
        {"wait 4294967296", "number out of range (0 to 2147483647)"},
        {"tap 4294967297 4294967297", "number out of range (-32768 to 32767)"},
        {"click 70000", "number out of range (0 to 65535)"},
        {"expect-focus", "expect-focus needs a control id"},
        {"keydown shift+tab", "unknown key \"shift+tab\""},
        {"expect-pixel 99999 0 FFFFFF", "number out of range (-32768 to 32767)"},
        {"expect-pixel 1 2 red", "expect-pixel needs X Y RRGGBB"},
        {"menu Game", "menu needs TITLE/ENTRY"},
        {"type \xFFx", "the text is not valid UTF-8"},
        {"quit now", "quit takes nothing after it"},
    };
    for (const BadLine& c : cases) {
        testsupport::ScratchDirectory scratch;
        const std::string shot = scratch.path() + "/first.png";
        const std::string text = "screenshot " + shot + "\n\n" + c.line + "\nframes x\n";
        platform::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(script.parse(text, &error)) << c.line;
        EXPECT_EQ(error, std::string("script line 3: ") + c.what);

        const std::string path = scratch.path() + "/bad.script";
        std::ofstream(path) << text;
        EXPECT_EQ(
            testsupport::runChildProcess(kProgram, {"--script", path}, {"NOMLET2_HOME=" + scratch.path()}), 2)
            << c.line;
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.line << ": the first line ran";
    }
}

TEST_F(HeadlessScriptRun, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    platform::HeadlessScript script;
    std::string error;
    // The three bytes before "tap" are the UTF-8 byte-order mark, and the line ends in a carriage
    // return and newline. Both are dropped, so exactly one button press arrives.
    ASSERT_TRUE(script.parse("\xEF\xBB\xBFtap 120 100\r\n", &error)) << error;
    std::string messages = run(script);
    EXPECT_EQ(script.failures(), 0) << messages;
    EXPECT_EQ(count(main, WM_LBUTTONDOWN), 1);
}

TEST_F(HeadlessScriptRun, AScreenshotOntoAFifoFailsSaysWhyAndEndsTheScript) {
    testsupport::ScratchDirectory scratch;
    const std::string fifo = scratch.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    platform::HeadlessScript script;
    std::string error;
    ASSERT_TRUE(script.parse("screenshot " + fifo + "\nkey left\n", &error)) << error;
    std::string messages = run(script);
    EXPECT_EQ(script.failures(), 1) << messages;
    EXPECT_NE(messages.find("line 1: cannot write the screenshot \"" + fifo + "\" (it is a FIFO)"),
              std::string::npos)
        << messages;
    EXPECT_EQ(count(main, WM_KEYDOWN), 0) << "the script went on after the failure";
    // The FIFO keeps its type and mode, and the folder holds nothing else, so no temporary file
    // was left beside it.
    EXPECT_EQ(identityOf(fifo).mode, S_IFIFO | 0600);
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"fifo"});
}

TEST(HeadlessScriptMessages, AScriptLineIsShownCutShortWithItsControlsAndBrokenUtf8Escaped) {
    // 150 copies of the 2-byte é make 300 bytes, more than the 200 bytes a message shows.
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9";
    const std::string longName(4096, 'a');
    // Control bytes are shown as \x and two upper-case hex digits, for example \x1B and \x07.
    // These lines have no final newline and are still checked.
    const BadLine cases[] = {
        {"jump\x1b[2J\x07", "unknown command \"jump\\x1B[2J\\x07\""},
        // C1 controls, a stray continuation byte, an overlong '/', a surrogate; the accent is kept.
        {"jump\xC2\x9B"
         "31m\xFF\xC0\xAF\xED\xA0\x80\xC3\xA9",
         "unknown command \"jump\\xC2\\x9B31m\\xFF\\xC0\\xAF\\xED\\xA0\\x80\xC3\xA9\""},
        {"key \x7F\t", "unknown key \"\\x7F\\x09\""},
    };
    for (const BadLine& c : cases) {
        platform::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.line, &error));
        EXPECT_EQ(error, std::string("script line 1: ") + c.what);
    }
    // Cut at a character's end, never inside one.
    struct Long {
        std::string line;
        std::string what;
    };
    // A message keeps 200 shown bytes and adds "...", which is 100 whole é's. With the first byte
    // cut off, the stray 0xA9 shows as the four bytes \xA9, and 196 bytes, or 98 é's, fill the
    // rest. So escapes count toward the limit, and the cut falls between characters.
    const Long longCases[] = {
        {longName, "unknown command \"" + longName.substr(0, 200) + "...\""},
        {"key " + accents, "unknown key \"" + accents.substr(0, 200) + "...\""},
        {"key " + accents.substr(1), "unknown key \"\\xA9" + accents.substr(2, 196) + "...\""},
    };
    for (const Long& c : longCases) {
        platform::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.line + "\n", &error));
        EXPECT_EQ(error, "script line 1: " + c.what);
    }
}

TEST(HeadlessScriptMessages, CharactersThatDoNotPrintAreEscapedByteByByteAndAllOthersPassAsTheyAre) {
    struct Shown {
        const char* text;
        const char* shown;
    };
    // Each byte of a character that does not print becomes \xNN, including a sequence cut short at
    // the end. Letters, emoji with their selector, dashes and spacing characters pass unchanged.
    const Shown cases[] = {
        {"a\u202Eb", "a\\xE2\\x80\\xAEb"},                      // right-to-left override
        {"a\u2066b\u2069", "a\\xE2\\x81\\xA6b\\xE2\\x81\\xA9"}, // an isolate and its end
        {"a\u061Cb", "a\\xD8\\x9Cb"},                           // Arabic letter mark
        {"a\u200Bb\u200D", "a\\xE2\\x80\\x8Bb\\xE2\\x80\\x8D"}, // zero width space and joiner
        {"a\uFEFFb", "a\\xEF\\xBB\\xBFb"},                      // a byte-order mark past the start
        {"a\u2028b", "a\\xE2\\x80\\xA8b"},                      // line separator
        {"a\u00ADb", "a\\xC2\\xADb"},                           // soft hyphen
        {"a\xEF\xBF\xBF", "a\\xEF\\xBF\\xBF"},                  // a noncharacter
        {"a\xF3\xA0\x81\x81", "a\\xF3\\xA0\\x81\\x81"},         // a language tag
        {"a\xC2\x85", "a\\xC2\\x85"},                           // C1 next line
        {"a\xE2\x80", "a\\xE2\\x80"},                           // cut short
        {"\u0416\u05D0\u0628\u4E2D\u00E9", "\u0416\u05D0\u0628\u4E2D\u00E9"}, // letters of other scripts
        {"\U0001F600\u2764\uFE0F", "\U0001F600\u2764\uFE0F"}, // emoji, one with its variation selector
        {"\u2013\u00A0\u3000", "\u2013\u00A0\u3000"},         // a dash and spaces that show as space
    };
    for (const Shown& c : cases) {
        platform::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("jump") + c.text + "\n", &error));
        EXPECT_EQ(error, std::string("script line 1: unknown command \"jump") + c.shown + "\"");
    }
}

TEST(HeadlessScriptChecking, LinesAreCountedThroughBlankAndCommentLinesAndCrLfEnds) {
    struct Counted {
        std::string text;
        std::string error;
    };
    // This is one byte over the limit; the expected messages give the limit as 65536 bytes.
    const std::string tooLong(platform::ScriptLines::kMaxLineBytes + 1, 'a');
    const Counted cases[] = {
        {"\xEF\xBB\xBF# a session\r\n\r\n   \n\t# indented\nkey left\r\njump\r\nkey left\n",
         "script line 6: unknown command \"jump\""},
        {"\n\n\n\n\n\n\n\n\nkey\n", "script line 10: key needs a key name"},
        // A line is kept whole while it is checked, so a long one is refused, not read to its end.
        {"key left\n" + tooLong + "\n", "script line 2: the line is longer than 65536 bytes"},
        {"#\n" + tooLong, "script line 2: the line is longer than 65536 bytes"},
    };
    // Each text is checked twice, from memory with parse and from a file with load, and both must
    // give the same message.
    for (const Counted& c : cases) {
        platform::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, &error));
        EXPECT_EQ(error, c.error);

        testsupport::ScratchDirectory scratch;
        const std::string path = scratch.path() + "/counted.script";
        std::ofstream(path, std::ios::binary) << c.text;
        // The error is cleared so the message checked next is the one load gives.
        error.clear();
        EXPECT_FALSE(script.load(path, &error));
        EXPECT_EQ(error, c.error);
    }
    platform::HeadlessScript script;
    std::string error;
    // "type " is 5 bytes, so this line is exactly kMaxLineBytes long before its line end, and it
    // must pass. The carriage return and newline do not count toward the limit.
    EXPECT_TRUE(
        script.parse("type " + std::string(platform::ScriptLines::kMaxLineBytes - 5, 'x') + "\r\n", &error))
        << error;
}

TEST_F(HeadlessScriptRun, ALineThatWentBadAfterTheCheckEndsTheRunAsRefused) {
    testsupport::ScratchDirectory scratch;
    const std::string path = scratch.path() + "/changing.script";
    std::ofstream(path) << "tap 120 100\nkey left\n";
    platform::HeadlessScript script;
    std::string error;
    ASSERT_TRUE(script.load(path, &error)) << error;
    // Rewritten in place, as an editor saving over it would.
    std::ofstream(path) << "tap 120 100\n\njump\nkey left\n";
    std::string messages = run(script);
    EXPECT_TRUE(script.refused());
    // The refusal must be the only output: one line under the program's name.
    EXPECT_EQ(messages, "nomlet2: script line 3: unknown command \"jump\"\n");
    EXPECT_EQ(count(main, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(count(main, WM_KEYDOWN), 0) << "the run went on past the bad line";
}

// The exit status and peak resident size of the program run on a script.
struct ScriptRun {
    // These values are left as they are when no child ran or it had to be killed.
    int status = -1;
    long peakKilobytes = 0;
};

ScriptRun runMeasured(const std::string& script, const std::string& home) {
    // The sanitizer holds freed memory back for a while; here it would look like memory the script kept.
    std::string sanitizer = "ASAN_OPTIONS=quarantine_size_mb=1:detect_leaks=0";
    // The child's home and runtime folder are both set to the given folder.
    const pid_t child = testsupport::spawnChildProcess(
        kProgram, {"--script", script}, {"NOMLET2_HOME=" + home, "XDG_RUNTIME_DIR=" + home, sanitizer});
    // A child id of 0 is taken as a failed start.
    if (child == 0)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangLimit;
    int status = 0;
    rusage usage{};
    // The child is polled every 20 ms with WNOHANG, so a hang is killed at kHangLimit instead of
    // blocking the test. wait4 fills usage with the child's resource use once it has ended.
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // ru_maxrss is the peak resident size, in kilobytes on Linux. A child ended by a signal gives
    // status -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST(HeadlessScriptMemory, ALongScriptIsCheckedAndRunInTheMemoryOfAShortOne) {
    testsupport::ScratchDirectory scratch;
    const std::string shot = scratch.path() + "/first.png";
    // Long lines that run quickly: a runner that kept its lines would keep the blanks too.
    const std::string line = "wait 0" + std::string(4000, ' ') + "\n";
    const auto write = [&](const std::string& name, const std::string& first, int lines,
                           const std::string& last) {
        const std::string path = scratch.path() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << first;
        for (int i = 0; i < lines; ++i)
            out << line;
        out << last;
        return path;
    };
    constexpr int kLongScriptLines = 10000; // 40 MB
    const std::string shortScript = write("short.script", "", 10, "");
    const std::string longScript = write("long.script", "", kLongScriptLines, "");
    // badFirst fails at its first line. badLast fails only at its last line, after a screenshot
    // line that must not have run.
    const std::string badFirst = write("bad-first.script", "jump\n", kLongScriptLines, "");
    const std::string badLast =
        write("bad-last.script", "screenshot " + shot + "\n", kLongScriptLines, "jump\n");

    const ScriptRun base = runMeasured(shortScript, scratch.path());
    ASSERT_EQ(base.status, 0);
    // The margin is 16 MB, well under the 40 MB a runner would need to hold a long script's text.
    constexpr long kMarginKilobytes = 16 * 1024;
    struct Case {
        std::string path;
        int status;
    };
    // Each long script must end with its expected status and stay within the margin of the short
    // script's peak.
    for (const Case& c : {Case{longScript, 0}, Case{badFirst, 2}, Case{badLast, 2}}) {
        const ScriptRun measured = runMeasured(c.path, scratch.path());
        EXPECT_EQ(measured.status, c.status) << c.path;
        EXPECT_LT(measured.peakKilobytes, base.peakKilobytes + kMarginKilobytes)
            << c.path << " took " << measured.peakKilobytes << " kB, a short script " << base.peakKilobytes;
    }
    EXPECT_FALSE(std::filesystem::exists(shot)) << "the first line ran before the last was checked";
}

TEST(HeadlessScriptLoading, APathThatIsNotARegularFileIsRefusedWithoutWaiting) {
    testsupport::ScratchDirectory scratch;
    const std::string fifo = scratch.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A folder, a FIFO and a missing path must each fail to load. The FIFO has no writer, so the
    // test only finishes if the FIFO is refused without waiting for one.
    for (const std::string& path : {scratch.path(), fifo, scratch.path() + "/none"}) {
        platform::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(script.load(path, &error)) << path;
        EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;
    }
}

TEST(HeadlessScriptLoading, TheProgramEndsWithAUsageErrorForAFolderOrNoNameAndRunsHeadlessForAScript) {
    testsupport::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    // A home and a runtime folder of its own: no other copy of the program is found there.
    const std::vector<std::string> environment = {"NOMLET2_HOME=" + scratch.path(),
                                                  "XDG_RUNTIME_DIR=" + scratch.path()};
    // A folder given as the script must end with status 2.
    EXPECT_EQ(testsupport::runChildProcess(kProgram, {"--script", scratch.path()}, environment), 2);
    // An empty name is not "no script": the interactive game must not start (it would wait for a player).
    EXPECT_EQ(testsupport::runChildProcess(kProgram, {"--script", ""}, environment), 2);
    const std::string script = scratch.path() + "/quit.script";
    std::ofstream(script) << "quit\n";
    // No --headless: the script brings the headless driver along, whatever the environment says.
    std::vector<std::string> sdlAsked = environment;
    sdlAsked.push_back("NOMLET2_DRIVER=sdl");
    EXPECT_EQ(testsupport::runChildProcess(kProgram, {"--script", script}, sdlAsked), 0);
}

// A write that fails half-way (here: the file size limit) leaves the file at the path as it was.
TEST(PngWriter, AFailedWriteLeavesTheFileAtThePathAsItWas) {
    testsupport::ScratchDirectory scratch;
    const std::string path = scratch.path() + "/shot.png";
    std::ofstream(path) << "an earlier screenshot";
    auto surface = testPicture();
    ASSERT_TRUE(surface);

    struct sigaction ignore {
    }, old{};
    // SIGXFSZ is ignored, so passing the size limit makes the write fail with EFBIG instead of
    // ending the test process.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    // A soft limit of 100 bytes makes the write stop part way through the picture.
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string problem;
    bool written = platform::writePng(*surface, path, &problem);
    // The limit and the handler are put back before any check, so the writes and reads below are
    // not limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(written);
    // The reason must be the system's text for EFBIG.
    EXPECT_EQ(problem, std::strerror(EFBIG));
    EXPECT_EQ(readText(path), "an earlier screenshot");
    EXPECT_TRUE(platform::writePng(*surface, path));
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(readText(path).substr(1, 3), "PNG");
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"shot.png"}) << "a temporary file was left";
}

// A picture onto path is refused with why in the reason, and the folder holds what it held.
void expectRefusedAndUnchanged(const std::string& folder, const std::string& path, const std::string& why) {
    // The folder's entries and the path's lstat identity are taken first, and both must match
    // after the refused write.
    const std::vector<std::string> before = entriesOf(folder);
    const Identity identity = identityOf(path);
    auto surface = testPicture();
    // A failing ASSERT here only leaves this helper; the calling test goes on.
    ASSERT_TRUE(surface);
    std::string problem;
    EXPECT_FALSE(platform::writePng(*surface, path, &problem)) << path;
    EXPECT_NE(problem.find(why), std::string::npos) << path << ": " << problem;
    EXPECT_EQ(identityOf(path), identity) << path;
    EXPECT_EQ(entriesOf(folder), before) << path;
}

TEST(PngWriter, AFifoASocketOrAFolderAtThePathIsRefusedAndStaysAsItWas) {
    testsupport::ScratchDirectory scratch;
    const std::string fifo = scratch.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = scratch.path() + "/folder";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::ofstream(folder + "/inside") << "kept";
    const std::string socketPath = scratch.path() + "/socket";
    // Binding a Unix-domain socket makes a socket file at socketPath. The strncpy bound leaves
    // room for the terminating zero.
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    expectRefusedAndUnchanged(scratch.path(), fifo, "it is a FIFO");
    expectRefusedAndUnchanged(scratch.path(), folder, "it is a folder");
    expectRefusedAndUnchanged(scratch.path(), socketPath, "it is a socket");
    // The folder's content must be untouched as well.
    EXPECT_EQ(readText(folder + "/inside"), "kept");
    // The socket file stays in the scratch folder after the listener is closed.
    close(listener);
}

TEST(PngWriter, ADeviceNodeAtThePathIsRefusedAndStaysAsItWas) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a device node";
    testsupport::ScratchDirectory scratch;
    const std::string device = scratch.path() + "/null";
    constexpr unsigned kNullMajor = 1, kNullMinor = 3;
    // This makes a character device with kNullMajor and kNullMinor as its numbers; the expected
    // reason names a device.
    ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(kNullMajor, kNullMinor)), 0)
        << std::strerror(errno);
    expectRefusedAndUnchanged(scratch.path(), device, "it is a device");
}

TEST(PngWriter, ALinkWritesTheFileItLeadsToAndNeverAnythingElse) {
    testsupport::ScratchDirectory scratch;
    const std::string file = scratch.path() + "/file.png";
    const std::string fifo = scratch.path() + "/fifo";
    std::ofstream(file) << "an earlier screenshot";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string toFile = scratch.path() + "/to-file", toFifo = scratch.path() + "/to-fifo",
                      toNothing = scratch.path() + "/to-nothing";
    ASSERT_EQ(symlink(file.c_str(), toFile.c_str()), 0);
    ASSERT_EQ(symlink(fifo.c_str(), toFifo.c_str()), 0);
    ASSERT_EQ(symlink((scratch.path() + "/nothing").c_str(), toNothing.c_str()), 0);

    auto surface = testPicture();
    ASSERT_TRUE(surface);
    // Writing through a link goes to the file it leads to, and the link itself stays a link.
    EXPECT_TRUE(platform::writePng(*surface, toFile));
    EXPECT_TRUE(std::filesystem::is_symlink(toFile)) << "the link itself was replaced";
    EXPECT_EQ(readText(file).substr(1, 3), "PNG");

    // A link to a FIFO is refused as a FIFO, and a link to nothing is refused as leading nowhere.
    // Neither link nor the folder may change.
    expectRefusedAndUnchanged(scratch.path(), toFifo, "it is a FIFO");
    EXPECT_EQ(identityOf(fifo).mode, S_IFIFO | 0600);
    expectRefusedAndUnchanged(scratch.path(), toNothing, "a link that leads nowhere");
}

// The temporary file beside the picture fits in the folder whatever the picture's own name.
TEST(PngWriter, ANameOfTheLongestLengthIsWrittenAndAReplacedFileKeepsItsPermissions) {
    testsupport::ScratchDirectory scratch;
    // The name is 250 bytes, 5 below the 255-byte name limit of common file systems, and a
    // temporary file beside it must still fit.
    const std::string name = std::string(246, 'n') + ".png";
    ASSERT_EQ(name.size(), 250u);
    const std::string path = scratch.path() + "/" + name;
    auto surface = testPicture();
    ASSERT_TRUE(surface);
    std::string problem;
    EXPECT_TRUE(platform::writePng(*surface, path, &problem)) << problem;
    EXPECT_EQ(readText(path).substr(1, 3), "PNG");

    constexpr mode_t kOwnerAndGroup = 0640;
    // 0640 is set by hand here, so the mode after the second write shows that a replaced file
    // keeps its permissions.
    ASSERT_EQ(chmod(path.c_str(), kOwnerAndGroup), 0);
    EXPECT_TRUE(platform::writePng(*surface, path, &problem)) << problem;
    EXPECT_EQ(identityOf(path).mode, S_IFREG | kOwnerAndGroup);
    // Only the picture may be left in the folder, with no temporary file beside it.
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{name});
}

} // namespace
