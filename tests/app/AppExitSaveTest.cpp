// Exit stores every setting, the records and the champions table; the settings file is replaced once
// for all of it, so a kill during the exit leaves the old state or the new one, never a mix, and no
// lock but the folder's own can hold the save up.

#include "frame/FrameTestSupport.h"

#include "registry/RegistryStore.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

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

int countingRename(int folder, const char* from, const char* to) {
    ++renames;
    return ::renameat(folder, from, folder, to);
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
    }          // the application's end writes the champions table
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

// The program holds its folder's lock for the whole run, and its saves take no other. While another
// program keeps that lock, a run gives way and saves nothing; a lock kept on the store's old lock file,
// which nothing takes any more, holds up neither a run nor its save at exit.
TEST_F(AppTest, TheProgramsSavesWaitForNoLockButTheFoldersItHolds) {
    struct Case {
        const char* name;
        const char* locked; // in the folder; empty for the folder itself
        int code;
        uint32_t launches;
    };
    const Case cases[] = {
        {"the folder's lock", "", 2, 1},
        {"the store's old lock file", "registry.reg.lock", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory folder;
        testsupport::ScopedVariable variable("NOMLET2_HOME", folder.path().c_str());
        settings.launchCount = 1;
        ASSERT_EQ(settings.save(key), ERROR_SUCCESS);
        restart();
        // The folder opened as the program opens it, or the file: a lock of its own, as another program's.
        const std::string locked = folder.path() + "/" + c.locked;
        const int holder = *c.locked ? ::open(locked.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                                     : ::open(locked.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);

        const std::string script = folder.path() + "/exit.script";
        const std::string errors = folder.path() + "/errors.txt";
        std::ofstream(script) << "frames 10\n";
        // The generous limit only tells a hang.
        const int code = testsupport::runChildProcess(
            "/bin/sh", {"-c", "exec \"$0\" --headless --script \"$1\" 2>\"$2\"",
                        std::string(NOMLET2_BINARY_DIR) + "/nomlet2", script, errors});
        close(holder);

        EXPECT_EQ(code, c.code) << readText(errors);
        if (c.code == 0) {
            EXPECT_EQ(readText(errors), "");
        }
        restart();
        Settings stored;
        stored.load(key);
        EXPECT_EQ(stored.launchCount, c.launches);
        restart();
    }
}

} // namespace
