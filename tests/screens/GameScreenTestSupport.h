#pragma once
// The game screen on a headless window system, built as the screen factory builds it: a game model
// on the real level pictures, then the screen on a main window whose messages go to it as the frame
// hands them over. The emulated device is chosen first, so every layout can be shown.

#include "DeviceProfile.h"
#include "StartupOptions.h"
#include "data/RecordsTable.h"
#include "data/Settings.h"
#include "frame/ScreenLayout.h"
#include "game/GameModel.h"
#include "game/GhostActor.h"
#include "game/PlayerActor.h"
#include "gdi/ScreenSurface.h"
#include "platform/drivers/HeadlessSession.h"
#include "screens/GameScreen.h"
#include "sound/SoundPlayer.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gamescreentest {

class SilentSoundPlayer : public SoundPlayer {
public:
    void play(DWORD) override {}
    BOOL load(DWORD, HINSTANCE) override { return TRUE; }
};

// Picks the emulated device, with the shell it comes with, before anything else of the fixture exists;
// the default comes back after.
class DeviceChoice {
public:
    explicit DeviceChoice(const char* name) {
        platform::DeviceProfile profile;
        EXPECT_TRUE(platform::deviceProfileByName(name, &profile)) << name;
        platform::StartupOptions options;
        options.device = name;
        platform::applyStartupOptions(options);
    }
    ~DeviceChoice() { platform::applyStartupOptions(platform::StartupOptions{}); }
    DeviceChoice(const DeviceChoice&) = delete;
    DeviceChoice& operator=(const DeviceChoice&) = delete;
};

class GameScreenWorld : private DeviceChoice {
public:
    static constexpr LPCWSTR kMainClass = u"GameScreenTestMain";
    static constexpr uint32_t kFrameMs = platform::HeadlessDriver::kFrameMs;

    explicit GameScreenWorld(const char* device = "portrait") : DeviceChoice(device) {
        session.startShell();
        layout.init();
        WNDCLASSW wc{};
        wc.lpfnWndProc = mainProc;
        wc.lpszClassName = kMainClass;
        RegisterClassW(&wc);
        const DWORD style = layout.hasCaption ? (WS_VISIBLE | WS_CAPTION | WS_SYSMENU) : WS_VISIBLE;
        mainWindow = CreateWindowExW(0, kMainClass, u"Nomlet 2", style, 0, 0, layout.windowWidth,
                                     layout.windowHeight, nullptr, nullptr, nullptr, nullptr);
        settings.confirmations = 0;
        records = std::make_unique<RecordsTable>(instance(), mainWindow, &settings);
    }
    virtual ~GameScreenWorld() {
        target() = nullptr;
        deleteScreen();
        DestroyWindow(mainWindow);
    }

    // The model for the level, then its screen, linked as the factory links them.
    void build(int level = 1) {
        deleteScreen();
        progress.level = static_cast<uint8_t>(level);
        model = std::make_unique<GameModel>();
        model->init(&settings, &progress, records.get(), instance(), &sound);
        screen = std::make_unique<GameScreen>();
        screen->create(instance(), mainWindow, model.get(), &layout);
        screen->setKind(ScreenKind::Game);
        model->setView(screen.get());
        target() = screen.get();
        session.runUntilIdle();
    }
    // The screen first, then its model, as the screen stack deletes them.
    void deleteScreen() {
        target() = nullptr;
        screen.reset();
        model.reset();
    }

    // From Ready to Running with a key that steers nowhere.
    void start() {
        session.key(VK_SPACE);
        ASSERT_TRUE(session.runUntilIdle());
        ASSERT_EQ(screen->state(), GameState::Running);
    }
    void frames(int count) { ASSERT_TRUE(session.frames(count)); }
    void command(uint16_t id) { SendMessageW(mainWindow, WM_COMMAND, id, 0); }

    // A point of the client area on the emulated screen.
    POINT onScreen(int x, int y) const {
        POINT at{x, y};
        ClientToScreen(mainWindow, &at);
        return at;
    }
    void tapClient(int x, int y) {
        const POINT at = onScreen(x, y);
        session.tap(at.x, at.y);
    }

    PlayerActor* player() const { return model->findPlayer(); }
    GhostActor* ghost(int i) const { return static_cast<GhostActor*>(model->actorAt(1 + i)); }
    // The top-left corner of the player's box in client coordinates.
    POINT playerPoint() const {
        return POINT{layout.mazeX + player()->pixelX(), layout.mazeY + player()->pixelY()};
    }

    // Whether the emulated screen is the chosen device's, whatever device an earlier test chose.
    static bool screenFitsDevice() {
        const platform::DeviceProfile& device = platform::deviceProfile();
        return platform::screenSurface().width() == device.width &&
               platform::screenSurface().height() == device.height;
    }

    HINSTANCE instance() const { return GetModuleHandleW(nullptr); }
    HDC backDC() const { return screen->backDC(); }
    bool saveScreenshot(const std::string& name) const {
        return session.saveScreenshot(testsupport::outputPath(name));
    }

    platform::HeadlessSession session;
    ScreenLayout layout;
    HWND mainWindow = nullptr;
    Settings settings;
    GameProgress progress;
    SilentSoundPlayer sound;
    std::unique_ptr<RecordsTable> records;
    std::unique_ptr<GameModel> model;
    std::unique_ptr<GameScreen> screen;

private:
    static GameScreen*& target() {
        static GameScreen* current = nullptr;
        return current;
    }

    // The frame's routing to the current screen.
    static LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        GameScreen* current = target();
        if (!current)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_PAINT:
            return current->onPaint(hwnd, message, wParam, lParam);
        case WM_KEYDOWN:
            // As the frame does, a held key's repeats are not passed on.
            if (HIWORD(lParam) & KF_REPEAT)
                return 0;
            return current->onKeyDown(hwnd, message, wParam, lParam);
        case WM_KEYUP:
            return current->onKeyUp(hwnd, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            return current->onLButtonDown(hwnd, message, wParam, lParam);
        case WM_INITMENUPOPUP:
            return current->onInitMenuPopup(hwnd, message, wParam, lParam);
        case WM_COMMAND:
            return current->onCommand(hwnd, message, wParam, lParam);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }
};

class GameScreenTest : public ::testing::Test, public GameScreenWorld {};

} // namespace gamescreentest
