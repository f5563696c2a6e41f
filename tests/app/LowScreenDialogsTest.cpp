// On the two low screens (a bottom taskbar and 214 rows above it) every control a player needs in the
// game's dialogs is reached by the script runner's click, which scrolls a tall dialog to its control
// first and fails when the tap could not land on it; the keys reach the same controls as on the tall
// screen, and the focus never strays. Each run is the whole program on a script, in a
// scratch folder of its own that also stands for PATH, so the help finds no viewer to start.

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::string kProgram = std::string(NOMLET2_BINARY_DIR) + "/nomlet2";

struct LowScreen {
    const char* device;
    int cherryX; // the centre of the Options' cherry picture, which opens the Engineering Menu
    int cherryY;
};
constexpr LowScreen kLowScreens[] = {{"landscape", 136, 53}, {"320x240", 56, 53}};

// A first start shows the troubleshooter; its Close, then a tap on the splash, lead to the main menu.
constexpr const char* kToMainMenu = "frames 30\n"
                                    "click 62150\n"
                                    "frames 30\n"
                                    "tap 100 100\n"
                                    "frames 60\n";
constexpr const char* kOpenOptions = "tap 130 120\nframes 30\nexpect-window Options\n";

// The program's exit status after the script: 0 when every click and expect held.
int runScript(const std::string& device, const std::string& script) {
    testsupport::ScratchDirectory scratch;
    const std::string path = scratch.path() + "/dialogs.script";
    std::ofstream(path) << script;
    return testsupport::runChildProcess(
        kProgram, {"--headless", "--device", device, "--script", path},
        {"NOMLET2_HOME=" + scratch.path(), "XDG_RUNTIME_DIR=" + scratch.path(), "PATH=" + scratch.path()});
}

TEST(LowScreenDialogs, TheTroubleshootersFivePagesAreReadWithNextAndItClosesWithClose) {
    std::string script = "frames 30\nexpect-window Nomlet troubleshooter 1/5\n";
    for (int page = 2; page <= 5; ++page)
        script +=
            "click 62149\nframes 10\nexpect-window Nomlet troubleshooter " + std::to_string(page) + "/5\n";
    script += "click 62148\nframes 10\nexpect-window Nomlet troubleshooter 4/5\n";
    // Once closed, the splash and then the main menu take the taps again.
    script += "click 62150\nframes 30\ntap 100 100\nframes 60\n";
    script += kOpenOptions;
    for (const LowScreen& screen : kLowScreens)
        EXPECT_EQ(runScript(screen.device, script), 0) << screen.device;
}

TEST(LowScreenDialogs, TheOptionsCancelAndHelpAndEveryButtonOfTheEngineeringMenuAreClicked) {
    for (const LowScreen& screen : kLowScreens) {
        std::string script = kToMainMenu;
        script += kOpenOptions;
        script += "click 2\nframes 30\n";
        script += kOpenOptions;
        script += "click 9\nframes 30\nclick 1\nframes 30\n";
        for (const char* last : {"1", "2"}) {
            script += kOpenOptions;
            script += "tap " + std::to_string(screen.cherryX) + " " + std::to_string(screen.cherryY) +
                      "\nframes 30\nexpect-window Engineering Menu\n";
            for (int box : {1123, 62123, 1120, 1119, 1117, 1121, 1113})
                script += "click " + std::to_string(box) + "\nframes 5\n";
            script += std::string("click ") + last + "\nframes 30\nclick 2\nframes 30\n";
        }
        EXPECT_EQ(runScript(screen.device, script), 0) << screen.device;
    }
}

// The troubleshooter by its keys alone, on the tall screen and the low ones: Tab to Next, Enter through
// the pages; on the last, Next is disabled and the focus goes on to Close; Shift+Tab to Back, Space,
// and Enter on Close ends it.
TEST(LowScreenDialogs, TheTroubleshooterIsReadAndClosedByKeysAloneAndTheFocusIsNeverLost) {
    const std::string title = "expect-window Nomlet troubleshooter ";
    // The first Tab finds Close, the next passes Back, disabled on the first page.
    std::string script =
        "frames 30\n" + title + "1/5\nkey tab\nexpect-focus 62150\nkey tab\nexpect-focus 62149\n";
    for (int page = 2; page <= 5; ++page)
        script += "key enter\nframes 10\n" + title + std::to_string(page) + "/5\n";
    script += "expect-focus 62150\n"
              "keydown shift\nkey tab\nkeyup shift\nexpect-focus 62148\n"
              "key space\nframes 10\n" +
              title +
              "4/5\nexpect-focus 62148\n"
              "key tab\nexpect-focus 62149\nkey enter\nframes 10\n" +
              title + "5/5\nexpect-focus 62150\nkey enter\nframes 30\n";
    // Closed, the splash and then the main menu take the taps again.
    script += "tap 100 100\nframes 60\n";
    struct Screen {
        const char* device;
        const char* openOptions;
    };
    const Screen screens[] = {{"portrait", "tap 120 180\nframes 30\nexpect-window Options\n"},
                              {"landscape", kOpenOptions},
                              {"320x240", kOpenOptions}};
    for (const Screen& screen : screens)
        EXPECT_EQ(runScript(screen.device, script + screen.openOptions), 0) << screen.device;
}

// In the scrolling Engineering Menu the arrows stay among its controls: Up from OK reaches Cache
// Buttons, and Space then toggles it. No control has the id 0, so `click 0` fails.
TEST(LowScreenDialogs, TheEngineeringMenusArrowsNeverPutTheFocusOnItsScrollBar) {
    for (const LowScreen& screen : kLowScreens) {
        std::string script = kToMainMenu;
        script += kOpenOptions;
        script += "tap " + std::to_string(screen.cherryX) + " " + std::to_string(screen.cherryY) +
                  "\nframes 30\nexpect-window Engineering Menu\n";
        script += "key tab\nexpect-focus 1\nkey up\nexpect-focus 1113\nkey space\nkey down\n"
                  "expect-focus 1\nkey down\nexpect-focus 2\n"
                  "keydown shift\nkey tab\nkeyup shift\nexpect-focus 1\nkey escape\nframes 30\n";
        EXPECT_EQ(runScript(screen.device, script), 0) << screen.device;
        EXPECT_EQ(runScript(screen.device, script + kOpenOptions + "click 0\n"), 1) << screen.device;
    }
}

// The Options turned a notch by the wheel still open the Engineering Menu at the cherry where it shows
// now. There a tap on the switch with the focus, and then on another, each leaves the focus on the
// tapped one, so Tab goes on from it.
TEST(LowScreenDialogs, TheScrolledCherryOpensTheEngineeringMenuWhereATappedSwitchTakesTheFocus) {
    constexpr int kNotchRows = 26;
    constexpr int kIntoTheCherry = 4; // from the top of what shows of it after the notch
    for (const LowScreen& screen : kLowScreens) {
        std::string script = kToMainMenu;
        script += kOpenOptions;
        script += "wheel 180 100 -1\nframes 10\n";
        script += "tap " + std::to_string(screen.cherryX) + " " +
                  std::to_string(screen.cherryY - kNotchRows + kIntoTheCherry) +
                  "\nframes 30\nexpect-window Engineering Menu\n";
        script += "key tab\nkey tab\nkey tab\nkey tab\nexpect-focus 62123\n"
                  "click 62123\nkey tab\nexpect-focus 1120\n"
                  "click 1117\nkey tab\nexpect-focus 1121\nkey escape\nframes 30\n";
        EXPECT_EQ(runScript(screen.device, script), 0) << screen.device;
    }
}

TEST(LowScreenDialogs, TheNamePromptsOkIsClickedAfterAGameThatRanks) {
    // Standing still, the nomlet is caught again and again until the game is over.
    std::string script = std::string(kToMainMenu) + "tap 130 60\n";
    for (int round = 0; round < 12; ++round)
        script += "key left\nframes 400\n";
    script += "expect-window Enter your name\nclick 1\nframes 30\n";
    for (const LowScreen& screen : kLowScreens)
        EXPECT_EQ(runScript(screen.device, script), 0) << screen.device;
}

} // namespace
