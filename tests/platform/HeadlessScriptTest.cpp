// The script runner refuses what it cannot use instead of running something else: paths that are not
// scripts, numbers past their range, screenshots that could not be written. Its messages never pass
// control bytes to the terminal.

#include "WindowTestSupport.h"
#include "gdi/PngWriter.h"
#include "platform/core/automation/HeadlessScript.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

TEST_F(HeadlessScriptRun, NumbersPastTheirRangeAreRefusedNotWrapped) {
    platform::HeadlessScript script;
    std::string error;
    ASSERT_TRUE(script.parse("wait 4294967296\n"
                             "tap 4294967297 4294967297\n"
                             "frames 99999999999\n"
                             "click 70000\n"
                             "expect-pixel 99999 0 FFFFFF\n"
                             "wait 2147483648\n",
                             &error));
    std::string messages = run(script);
    EXPECT_EQ(script.failures(), 6) << messages;
    for (int line = 1; line <= 6; ++line)
        EXPECT_NE(messages.find("line " + std::to_string(line) + ": number out of range"), std::string::npos)
            << messages;
    EXPECT_EQ(count(main, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(session.now(), 0u) << "no wait may have moved the clock";
}

TEST_F(HeadlessScriptRun, AFailedScreenshotEndsTheScript) {
    testsupport::ScratchDirectory scratch;
    platform::HeadlessScript script;
    std::string error;
    ASSERT_TRUE(script.parse("screenshot " + scratch.path() + "/missing/folder/shot.png\nkey left\n", &error));
    std::string messages = run(script);
    EXPECT_EQ(script.failures(), 1) << messages;
    EXPECT_NE(messages.find("line 1: cannot write the screenshot"), std::string::npos) << messages;
    EXPECT_EQ(count(main, WM_KEYDOWN), 0) << "the script went on after the failure";
}

TEST(HeadlessScriptMessages, ControlBytesAreShownEscaped) {
    platform::HeadlessScript script;
    std::string error;
    EXPECT_FALSE(script.parse("jump\x1b[2J\x07\n", &error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    EXPECT_NE(error.find("jump\\x1B[2J\\x07"), std::string::npos) << error;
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

TEST(HeadlessScriptLoading, TheProgramEndsWithAUsageErrorForAFolderAndRunsHeadlessForAScript) {
    testsupport::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string program = std::string(NOMLET2_BINARY_DIR) + "/nomlet2";
    // A home and a runtime folder of its own: no other copy of the program is found there.
    const std::vector<std::string> environment = {"NOMLET2_HOME=" + scratch.path(),
                                                  "XDG_RUNTIME_DIR=" + scratch.path()};
    EXPECT_EQ(testsupport::runChildProcess(program, {"--script", scratch.path()}, environment), 2);
    const std::string script = scratch.path() + "/quit.script";
    std::ofstream(script) << "quit\n";
    // No --headless: the script brings the headless driver along, whatever the environment says.
    std::vector<std::string> sdlAsked = environment;
    sdlAsked.push_back("NOMLET2_DRIVER=sdl");
    EXPECT_EQ(testsupport::runChildProcess(program, {"--script", script}, sdlAsked), 0);
}

// A write that fails half-way (here: the file size limit) leaves the file at the path as it was.
TEST(PngWriter, AFailedWriteLeavesTheFileAtThePathAsItWas) {
    testsupport::ScratchDirectory scratch;
    const std::string path = scratch.path() + "/shot.png";
    std::ofstream(path) << "an earlier screenshot";
    auto surface = platform::Surface::create(64, 64, platform::PixelFormat::Colour);
    ASSERT_TRUE(surface);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            surface->setPixel(x, y, (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) & 0xFFFFFF);

    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    bool written = platform::writePng(*surface, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(readText(path), "an earlier screenshot");
    EXPECT_TRUE(platform::writePng(*surface, path));
    EXPECT_EQ(readText(path).substr(1, 3), "PNG");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

} // namespace
