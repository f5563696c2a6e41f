// Exit stores every setting, the records and the champions table; the settings file is replaced once
// for all of it, so a kill during the exit leaves the old state or the new one, never a mix.

#include "frame/FrameTestSupport.h"

#include "registry/RegistryStore.h"
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

using frametest::AppTest;
using frametest::TestApp;

int renames = 0;
int syncs = 0;

int countingRename(const char* from, const char* to) {
    ++renames;
    return ::rename(from, to);
}

int countingSync(int fd) {
    ++syncs;
    return ::fsync(fd);
}

// Counts the file calls for one scope.
class CountedFileCalls {
public:
    CountedFileCalls() : saved_(platform::registryFileCalls()) {
        platform::registryFileCalls().rename = countingRename;
        platform::registryFileCalls().fsync = countingSync;
        renames = syncs = 0;
    }
    ~CountedFileCalls() { platform::registryFileCalls() = saved_; }
    CountedFileCalls(const CountedFileCalls&) = delete;
    CountedFileCalls& operator=(const CountedFileCalls&) = delete;

private:
    platform::RegistryFileCalls saved_;
};

TEST_F(AppTest, ExitWithTheDefaultSettingsReplacesTheFileOnceWithAtMostTwoSyncs) {
    Settings defaults;
    defaults.confirmations = 0; // no question before the end
    std::unique_ptr<CountedFileCalls> counted;
    {
        TestApp app(&log);
        app.create(&layout, &championsList, &defaults, nullptr);
        app.startup();
        whenWaiting({[&] {
            // The start's own values are in the file by now; count from here.
            counted = std::make_unique<CountedFileCalls>();
            PostMessageW(app.handle(), WM_COMMAND, FrameWindow::kCommandExit, 0);
        }});
        app.run();
        app.shutdown();
    } // the application's end writes the champions table
    restart(); // the end of the program saves what is pending
    ASSERT_TRUE(counted);
    EXPECT_EQ(renames, 1);
    EXPECT_LE(syncs, 2);
    EXPECT_TRUE(stored(u"records").has_value());
    EXPECT_TRUE(stored(u"recTable0000").has_value());
    EXPECT_TRUE(stored(u"Data").has_value());
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Another program keeps the settings locked through the whole run: the run still ends after the exit's
// bounded wait, and its last word is that this run's settings are lost, not a promise of a later try.
TEST_F(AppTest, AnExitWithTheSettingsLockedElsewhereEndsAndSaysTheChangesAreNotSaved) {
    settings.launchCount = 1;
    ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
    restart();
    const std::string home = std::getenv("NOMLET2_HOME");
    const std::string before = readText(home + "/registry.reg");
    ASSERT_NE(before, "");
    const int holder = ::open((home + "/registry.reg.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    const std::string script = home + "/exit.script";
    const std::string errors = home + "/errors.txt";
    std::ofstream(script) << "frames 10\n";
    // The generous limit only tells a hang from the exit's short wait.
    const int code = testsupport::runChildProcess(
        "/bin/sh", {"-c", "exec \"$0\" --headless --script \"$1\" 2>\"$2\"",
                    std::string(NOMLET2_BINARY_DIR) + "/nomlet2", script, errors});
    close(holder);

    EXPECT_EQ(code, 0) << "a lost save is told, and the run itself went well";
    const std::string error = readText(errors);
    ASSERT_FALSE(error.empty());
    const std::string lastLine = error.substr(error.rfind('\n', error.size() - 2) + 1);
    EXPECT_NE(lastLine.find("the settings changed in this run are not saved"), std::string::npos) << error;
    EXPECT_EQ(readText(home + "/registry.reg"), before);
}

} // namespace
