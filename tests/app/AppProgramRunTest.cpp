// The built program as a player starts it: one copy with its window and menu bar; Exit asks first
// when the player wants the question, Cancel keeps the game, OK ends it with everything saved.

#include "frame/FrameTestSupport.h"

#include "support/ChildProcess.h"

#include <fstream>

namespace {

using frametest::AppTest;

TEST_F(AppTest, TheProgramShowsItsMenuBarAndExitAsksBeforeItEndsAndSaves) {
    // A player who has played before and wants the question.
    settings.confirmations = 1;
    settings.launchCount = 1;
    ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
    restart(); // as the end of an earlier run: the values reach the file

    const std::string home = std::getenv("NOMLET2_HOME");
    const std::string script = home + "/exit.script";
    const std::string screenshot = home + "/started.png";
    std::ofstream(script) << "frames 10\n"
                             "expect-window Nomlet 2\n"
                             "screenshot "
                          << screenshot
                          << "\n"
                             "answer cancel\n"
                             "menu Game/Exit Game\n"
                             "frames 5\n"
                             "expect-window Nomlet 2\n"
                             "answer ok\n"
                             "menu Game/Exit Game\n"
                             "frames 5\n";
    ASSERT_EQ(testsupport::runChildProcess(std::string(NOMLET2_BINARY_DIR) + "/nomlet2",
                                           {"--headless", "--script", script}),
              0);

    EXPECT_TRUE(std::ifstream(screenshot).good());
    restart();
    Settings stored;
    stored.load(key);
    EXPECT_EQ(stored.launchCount, 2u);
    EXPECT_EQ(stored.confirmations, 1);
    EXPECT_TRUE(this->stored(u"records").has_value());
    EXPECT_TRUE(this->stored(u"recTable0000").has_value());
}

} // namespace
