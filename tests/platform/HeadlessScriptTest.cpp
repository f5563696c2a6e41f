// The script runner refuses what it cannot use instead of running something else: paths that are not
// scripts, lines that make no sense (all checked before the first runs), screenshots that could not be
// written. Its messages are short and never pass control bytes or broken UTF-8 to the terminal.

#include "platform/core/automation/HeadlessScript.h"
#include "WindowTestSupport.h"
#include "gdi/PngWriter.h"
#include "support/ChildProcess.h"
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
#include <unistd.h>
#include <vector>

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kProgram = std::string(NOMLET2_BINARY_DIR) + "/nomlet2";

// The names in a folder, sorted: what a test put there and anything left behind.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What lstat tells of a thing: enough to see that it was neither replaced nor changed.
struct Identity {
    ino_t inode = 0;
    mode_t mode = 0;
    dev_t device = 0; // of a device node
    off_t size = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return Identity{info.st_ino, info.st_mode, info.st_rdev, info.st_size};
}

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
    // Runs the script against one window until the script's end closes it; answers the stderr.
    std::string run(platform::HeadlessScript& script) {
        session.follow(script);
        main = makeTopLevel();
        handler() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_DESTROY)
                PostQuitMessage(0);
            return std::nullopt;
        };
        testing::internal::CaptureStderr();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return testing::internal::GetCapturedStderr();
    }

    HWND main = nullptr;
};

struct BadLine {
    const char* line;
    const char* what; // the message after "script line 3: "
};

TEST(HeadlessScriptChecking, EveryLineIsCheckedBeforeAnyRunsAndTheFirstBadOneIsNamed) {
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
    EXPECT_EQ(identityOf(fifo).mode, S_IFIFO | 0600);
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"fifo"});
}

TEST(HeadlessScriptMessages, AScriptLineIsShownCutShortWithItsControlsAndBrokenUtf8Escaped) {
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9";
    const std::string longName(1 << 20, 'a');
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

TEST(HeadlessScriptLoading, APathThatIsNotARegularFileIsRefusedWithoutWaiting) {
    testsupport::ScratchDirectory scratch;
    const std::string fifo = scratch.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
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

    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string problem;
    bool written = platform::writePng(*surface, path, &problem);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(problem, std::strerror(EFBIG));
    EXPECT_EQ(readText(path), "an earlier screenshot");
    EXPECT_TRUE(platform::writePng(*surface, path));
    EXPECT_EQ(readText(path).substr(1, 3), "PNG");
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"shot.png"}) << "a temporary file was left";
}

// A picture onto path is refused with why in the reason, and the folder holds what it held.
void expectRefusedAndUnchanged(const std::string& folder, const std::string& path, const std::string& why) {
    const std::vector<std::string> before = entriesOf(folder);
    const Identity identity = identityOf(path);
    auto surface = testPicture();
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
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    expectRefusedAndUnchanged(scratch.path(), fifo, "it is a FIFO");
    expectRefusedAndUnchanged(scratch.path(), folder, "it is a folder");
    expectRefusedAndUnchanged(scratch.path(), socketPath, "it is a socket");
    EXPECT_EQ(readText(folder + "/inside"), "kept");
    close(listener);
}

TEST(PngWriter, ADeviceNodeAtThePathIsRefusedAndStaysAsItWas) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a device node";
    testsupport::ScratchDirectory scratch;
    const std::string device = scratch.path() + "/null";
    constexpr unsigned kNullMajor = 1, kNullMinor = 3;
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
    EXPECT_TRUE(platform::writePng(*surface, toFile));
    EXPECT_TRUE(std::filesystem::is_symlink(toFile)) << "the link itself was replaced";
    EXPECT_EQ(readText(file).substr(1, 3), "PNG");

    expectRefusedAndUnchanged(scratch.path(), toFifo, "it is a FIFO");
    EXPECT_EQ(identityOf(fifo).mode, S_IFIFO | 0600);
    expectRefusedAndUnchanged(scratch.path(), toNothing, "a link that leads nowhere");
}

// The temporary file beside the picture fits in the folder whatever the picture's own name.
TEST(PngWriter, ANameOfTheLongestLengthIsWrittenAndAReplacedFileKeepsItsPermissions) {
    testsupport::ScratchDirectory scratch;
    const std::string name = std::string(246, 'n') + ".png";
    ASSERT_EQ(name.size(), 250u);
    const std::string path = scratch.path() + "/" + name;
    auto surface = testPicture();
    ASSERT_TRUE(surface);
    std::string problem;
    EXPECT_TRUE(platform::writePng(*surface, path, &problem)) << problem;
    EXPECT_EQ(readText(path).substr(1, 3), "PNG");

    constexpr mode_t kOwnerAndGroup = 0640;
    ASSERT_EQ(chmod(path.c_str(), kOwnerAndGroup), 0);
    EXPECT_TRUE(platform::writePng(*surface, path, &problem)) << problem;
    EXPECT_EQ(identityOf(path).mode, S_IFREG | kOwnerAndGroup);
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{name});
}

} // namespace
