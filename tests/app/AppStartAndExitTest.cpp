// The application's start and end: the first-start troubleshooter, the sound player chosen once,
// everything written on Exit in its order, and a window that cannot be made.

#include "frame/FrameTestSupport.h"

#include "app/Program.h"
#include "sound/SimpleSoundPlayer.h"
#include "sound/WaveOutPlayer.h"

#include <fstream>
#include <iterator>

namespace {

using frametest::AppTest;
using frametest::TestApp;

// Settings that note, when they are saved, which of the other values are in the store already.
class WatchedSettings : public Settings {
public:
    std::function<void()> onSave;
    LONG save(LPCWSTR key) override {
        if (onSave)
            onSave();
        return Settings::save(key);
    }
};

TEST_F(AppTest, OnlyTheVeryFirstStartOpensTheTroubleshooter) {
    for (uint32_t launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        Settings fresh;
        fresh.confirmations = 0;
        TestApp app(&log);
        runAll(app, &fresh);
        EXPECT_EQ(fresh.launchCount, launch);
        EXPECT_EQ(app.count(FrameWindow::kCommandTroubleshooter), launch == 1 ? 1 : 0);
        restart();
    }
}

TEST_F(AppTest, TheStoredDotSoundSettingChoosesThePlayerForTheRun) {
    struct Case {
        int32_t stored;
        bool wavePlayer;
    };
    for (Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.stored);
        storeInt(u"iBuildNum", Settings::kBuildNum);
        storeInt(u"m_iSoundDot", c.stored);
        settings.m_iSoundDot = 1 - c.stored;
        TestApp app(&log);
        app.create(&layout, &championsList, &settings, nullptr);
        EXPECT_EQ(dynamic_cast<WaveOutPlayer*>(app.soundPlayer()) != nullptr, c.wavePlayer);
        EXPECT_EQ(dynamic_cast<SimpleSoundPlayer*>(app.soundPlayer()) != nullptr, !c.wavePlayer);
        DestroyWindow(app.handle());
    }
}

TEST_F(AppTest, ExitWritesTheModelSettingsRecordsAndThenTheChampionsTable) {
    constexpr LPCWSTR kFirstCell = u"recTable0000";
    auto present = [this](LPCWSTR name) { return stored(name).has_value() ? "yes" : "no"; };
    WatchedSettings watched;
    watched.confirmations = 0;
    watched.onSave = [&] {
        log.push_back(std::string("settings save; records stored: ") + present(u"records"));
    };
    {
        TestApp app(&log);
        app.create(&layout, &championsList, &watched, nullptr);
        app.startup();
        whenWaiting({[&] { PostMessageW(app.handle(), WM_COMMAND, FrameWindow::kCommandExit, 0); }});
        app.run();
        EXPECT_FALSE(IsWindow(app.handle()));
        log.clear();
        app.shutdown();
        EXPECT_EQ(log, (frametest::Log{"Splash model save", "settings save; records stored: no"}));
        EXPECT_STREQ(present(u"records"), "yes");
        EXPECT_STREQ(present(kFirstCell), "no") << "the champions table is written by the application's end";
    }
    EXPECT_STREQ(present(kFirstCell), "yes");

    restart(); // the end of the program saves what is pending
    std::ifstream file(std::string(std::getenv("NOMLET2_HOME")) + "/registry.reg");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* name : {"\"Data\"", "\"records\"", "\"recTable0000\"", "\"recTable0902\""})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

// A window class of the program's name that refuses every window: the program's own registration
// then fails and its window cannot be made.
LRESULT CALLBACK refusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return -1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr LPCWSTR kGameClass = u"tumblar-klasse";

TEST_F(AppTest, AProgramWhoseWindowCannotBeMadeEndsAtOnceWithoutCountingTheLaunch) {
    // An earlier test in this process may have left the game's own class registered.
    UnregisterClassW(kGameClass, nullptr);
    WNDCLASSW refusing{};
    refusing.lpfnWndProc = refusingProc;
    refusing.lpszClassName = kGameClass;
    ASSERT_NE(RegisterClassW(&refusing), 0);
    struct Unregister {
        ~Unregister() { UnregisterClassW(kGameClass, nullptr); }
    } unregister;
    bool waited = false;
    endAtTheFirstWait(&waited);
    EXPECT_EQ(runProgram(nullptr), 0);
    EXPECT_FALSE(waited) << "the loop ran without a window";
    EXPECT_FALSE(stored(u"Data").has_value());
}

} // namespace
