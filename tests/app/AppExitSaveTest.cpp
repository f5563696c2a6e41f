// Exit stores every setting, the records and the champions table; the settings file is replaced once
// for all of it, so a kill during the exit leaves the old state or the new one, never a mix.

#include "frame/FrameTestSupport.h"

#include "registry/RegistryStore.h"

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

} // namespace
