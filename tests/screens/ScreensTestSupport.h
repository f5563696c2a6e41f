#pragma once
// The application on a headless window system with the real main menu, champions and about screens;
// the splash and game screens are logging stand-ins. Helpers step the screen stack as the loop does
// and read what the player sees.

#include "frame/FrameTestSupport.h"

#include "data/RecordsTable.h"
#include "screens/AboutScreen.h"
#include "screens/ChampionsScreen.h"
#include "screens/MainMenuScreen.h"
#include "support/TestOutput.h"
#include "toolkit/HintBox.h"
#include "window/WindowManager.h"

#include <string>
#include <vector>

namespace screentest {

using frametest::Log;

// The main menu, counting how often its ticker is started.
class CountingMainMenu : public MainMenuScreen {
public:
    void startTicker() override {
        ++tickerStarts;
        MainMenuScreen::startTicker();
    }
    int tickerStarts = 0;
};

// Builds the three screens as the game's factory does; every other kind is the test app's stand-in.
class ScreensApp : public frametest::TestApp {
public:
    explicit ScreensApp(Log* log) : TestApp(log), log_(log) {}

    void createScreen(ScreenKind kind) override {
        if (kind != ScreenKind::MainMenu && kind != ScreenKind::Champions && kind != ScreenKind::About)
            return TestApp::createScreen(kind);
        log_->push_back("create " + frametest::kindName(kind));
        auto* screenModel = new frametest::LoggingModel(frametest::kindName(kind), log_);
        screenModel->init(settings(), 0);
        AppScreen* made = nullptr;
        if (kind == ScreenKind::MainMenu) {
            auto* menu = new CountingMainMenu;
            menu->create(instance(), handle(), screenModel, layout(), settings());
            made = menu;
        } else if (kind == ScreenKind::Champions) {
            auto* champions = new ChampionsScreen;
            champions->create(instance(), handle(), screenModel, layout(), settings(), recordsTable());
            made = champions;
        } else {
            auto* about = new AboutScreen;
            about->create(instance(), handle(), screenModel, layout(), settings());
            made = about;
        }
        made->setKind(kind);
        screenModel->setView(made);
        screen_ = made;
        model_ = screenModel;
    }

private:
    Log* log_;
};

class ScreensTest : public frametest::AppTest {
protected:
    // Starts the program and opens the main menu above the splash screen, as a tap there would.
    void openMainMenu() {
        start(app);
        app.cover(ScreenKind::MainMenu);
        settle();
        log.clear();
    }

    // Runs the stack's step between frames until the screens have settled, as the loop would after
    // each message; a paint comes once a frame.
    void settle() {
        for (int i = 0; i < kSettleSteps; ++i) {
            ASSERT_TRUE(session.runUntilIdle());
            app.processScreenStack();
            ASSERT_TRUE(session.frames(1));
        }
    }

    // A menu command as the menu bar sends it, then the stack's steps.
    void command(uint16_t id) {
        SendMessageW(app.handle(), WM_COMMAND, id, 0);
        settle();
    }

    // A tap in the middle of a child window.
    void tapOn(HWND control) {
        session.tapWindow(control);
        settle();
    }

    template <typename S> S* current() const { return dynamic_cast<S*>(app.screen()); }
    CountingMainMenu* menu() const {
        if (auto* shown = current<CountingMainMenu>())
            return shown;
        for (int32_t i = 0; i < app.screenStack().depth(); ++i)
            if (auto* below = dynamic_cast<CountingMainMenu*>(app.screenStack().pairAt(i)->screen))
                return below;
        return nullptr;
    }

    int windowsOfClass(const std::u16string& className) const {
        int count = 0;
        for (const platform::WindowInfo& info : session.windows())
            count += info.className == className;
        return count;
    }

    // The client rectangle of the main window in screen coordinates.
    RECT clientOnScreen() const {
        RECT client{};
        GetClientRect(app.handle(), &client);
        POINT origin{0, 0};
        ClientToScreen(app.handle(), &origin);
        return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }

    // The screen's pixels of a rectangle given in client coordinates, row by row.
    std::vector<uint32_t> pixels(const RECT& area) const {
        const RECT client = clientOnScreen();
        std::vector<uint32_t> out;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                out.push_back(session.pixel(client.left + x, client.top + y));
        return out;
    }

    // The smallest rectangle (client coordinates) holding every pixel of area that is not background;
    // empty when there is none.
    RECT inkBox(const RECT& area, uint32_t background) const {
        const RECT client = clientOnScreen();
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                if (session.pixel(client.left + x, client.top + y) == background)
                    continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        return box.left < box.right ? box : RECT{};
    }

    bool savePicture(const std::string& name) const {
        return session.saveScreenshot(testsupport::outputPath(name));
    }

    // The layouts' dark blue as the screen shows it (0x00RRGGBB).
    static constexpr uint32_t kDarkBlue = 0x000080;
    static constexpr int kSettleSteps = 4;

    ScreensApp app{&log};
};

} // namespace screentest
