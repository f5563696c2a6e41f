// The screen-stack step: ends, resumes, covers, and the order in which everyone hears of it.

#include "ScreenTestSupport.h"

#include "frame/ScreenStack.h"
#include "gdi/GdiObjects.h"

#include <functional>

namespace {

using frametest::Log;
using frametest::LoggingModel;
using frametest::LoggingScreen;
using frametest::ScreenTest;

// A kind numbered past About (kind4 in the logs), which createScreen logs and then refuses, so the
// stack is left with no current pair.
constexpr ScreenKind kUnknownKind = static_cast<ScreenKind>(7);

std::string kindName(ScreenKind kind) {
    return "kind" + std::to_string(int(kind));
}

// A screen that keeps the results that travel down, as the main menu does.
class StoppingScreen : public LoggingScreen {
public:
    using LoggingScreen::LoggingScreen;
    // Calls StackedScreen's handler directly and skips AppScreen's, which ends the screen again on
    // a new-game or switch-to-menu result; so the result stops here instead of closing this screen
    // too.
    void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t first, uint32_t second) override {
        note("childClosed " + values(int(closedKind), result, first, second));
        StackedScreen::onChildClosed(closedKind, result, first, second);
    }
};

// A screen with pictures of its own, one of them left selected in the scratch context, and a button.
class PictureScreen : public AppScreen {
public:
    // The body runs while digits_ still exist, before the members are destroyed; the
    // hundred-change test expects the GDI object count to come back to where it began.
    ~PictureScreen() override { releaseScratchPicture(); }

    // Makes ten 6x8 bitmaps, a STATIC child window and a paint, all of which must be gone again
    // once the stack deletes the screen.
    void onInitialUpdate() override {
        for (Bitmap& digit : digits_)
            digit.createCompatible(windowDC(), 6, 8);
        addChild(1, CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window(), nullptr,
                                    nullptr, nullptr));
        redraw(0, 0);
    }
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override {
        AppScreen::paint(dc, flags, parameter);
        drawNumber(dc, 4711, digits_, 0, 0, 3);
    }

private:
    Bitmap digits_[10];
};

// The fixture is also the host that processScreenStack calls back into to create screens and to
// report closed ones.
class ScreenStackTest : public ScreenTest, public ScreenStackHost {
protected:
    ~ScreenStackTest() override {
        // What a test leaves behind, so the leak checker sees only real leaks.
        delete screen;
        delete model;
        // The current pair may be null, as after the last screen ends or after a kind is refused,
        // and deleting null does nothing; pairs still stacked are deleted here as well.
        for (int32_t i = 0; i < stack.depth(); ++i) {
            delete stack.pairAt(i)->screen;
            delete stack.pairAt(i)->model;
        }
    }

    void createScreen(ScreenKind kind) override {
        log.push_back("create " + kindName(kind));
        if (int(kind) > int(ScreenKind::About))
            return;
        if (makePictureScreens)
            screen = new PictureScreen;
        else
            screen = new LoggingScreen(kindName(kind), &log);
        model = new LoggingModel(kindName(kind), &log);
        // The model gets no settings, and its view is set only after the screen exists and has its
        // kind.
        model->init(nullptr, 0);
        screen->create(instance(), mainWindow, model, &layout);
        screen->setKind(kind);
        model->setView(screen);
    }

    void onScreenClosed(ScreenKind closedKind, uint32_t result, uint16_t first, uint32_t second) override {
        log.push_back("app closed " + LoggingScreen::values(int(closedKind), result, first, second));
        // afterClose lets a test make a request as the application would; the stack handles it in
        // the same step, as the game-restart log shows.
        if (afterClose)
            afterClose();
    }

    // Makes a pair current directly, as the start-up does for the first screen.
    template <typename ScreenType = LoggingScreen> ScreenType* start(ScreenKind kind) {
        // Makes the first pair without the stack or createScreen, so neither a create entry nor a
        // start entry is logged for it.
        auto* made = new ScreenType(kindName(kind), &log);
        screen = made;
        model = new LoggingModel(kindName(kind), &log);
        screen->create(instance(), mainWindow, model, &layout);
        screen->setKind(kind);
        return made;
    }

    // Covers the current screen with one of kind and clears the log.
    void cover(ScreenKind kind) {
        // step pushes the current pair and makes the new one current, so only the entries after
        // this call are compared.
        screen->requestScreen(kind, 0, 0);
        step();
        log.clear();
    }

    // processScreenStack may replace screen and model, which the later checks read; a failed
    // ASSERT_TRUE fails the test but only returns from step.
    void step() { ASSERT_TRUE(stack.processScreenStack(screen, model, *this)); }

    LoggingScreen* current() const { return static_cast<LoggingScreen*>(screen); }

    Log log;
    AppScreen* screen = nullptr;
    Model* model = nullptr;
    ScreenStack stack;
    // createScreen reads this on each creation, so turning it on after start makes only the pushed
    // screens PictureScreens.
    bool makePictureScreens = false;
    std::function<void()> afterClose;
};

TEST_F(ScreenStackTest, WithoutACurrentScreenTheStepDoesNothing) {
    step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stack.depth(), 0);
}

// Only the second request is taken: the suspend names the covering kind 4, and start gets the
// previous kind 0 and the values 3 and 4.
TEST_F(ScreenStackTest, ARequestSuspendsSavesPushesThenCreatesAndStartsTheNewScreen) {
    start(ScreenKind::MainMenu);
    screen->requestScreen(ScreenKind::Champions, 1, 2);
    screen->requestScreen(ScreenKind::About, 3, 4);
    step();
    EXPECT_EQ(log, (Log{"kind0 suspend 4", "kind0 model save", "create kind4", "kind4 start 0 3 4"}));
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(screen->kind(), ScreenKind::About);
    EXPECT_EQ(stack.pairAt(0)->screen->kind(), ScreenKind::MainMenu);
}

// Ending with 1 deletes the game pair and resumes the menu; the request made in onScreenClosed is
// then handled in the same step, so the new game starts with previous kind 1.
TEST_F(ScreenStackTest, AGameEndingWithOneIsDeletedAndTheApplicationsRequestStartsTheNextGame) {
    start(ScreenKind::MainMenu);
    cover(ScreenKind::Game);
    afterClose = [this] { screen->requestScreen(ScreenKind::Game, 0, 0); };

    current()->endScreen(1, 0, 0);
    step();

    EXPECT_EQ(log, (Log{
                       "kind1 deleted",
                       "kind1 model deleted",
                       "kind0 model load",
                       "kind0 childClosed 1 1 0 0",
                       "app closed 1 1 0 0",
                       "kind0 suspend 1",
                       "kind0 model save",
                       "create kind1",
                       "kind1 start 1 0 0",
                   }));
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(screen->kind(), ScreenKind::Game);
}

TEST_F(ScreenStackTest, TheApplicationsRequestReplacesTheResumedScreensOwn) {
    start(ScreenKind::MainMenu);
    cover(ScreenKind::Game);
    // The resumed main menu has its own request waiting when the game ends, but the About request
    // made in onScreenClosed is the one taken.
    stack.pairAt(0)->screen->requestScreen(ScreenKind::Champions, 0, 0);
    afterClose = [this] { screen->requestScreen(ScreenKind::About, 0, 0); };
    current()->endScreen(1, 0, 0);
    step();
    EXPECT_EQ(screen->kind(), ScreenKind::About);
}

TEST_F(ScreenStackTest, ARequestOfAScreenThatAlsoEndedIsDroppedWithIt) {
    start(ScreenKind::MainMenu);
    cover(ScreenKind::Champions);
    current()->requestScreen(ScreenKind::About, 0, 0);
    current()->endScreen(5, 0, 0);
    step();
    EXPECT_EQ(log, (Log{"kind2 deleted", "kind2 model deleted", "kind0 model load",
                        "kind0 childClosed 2 5 0 0", "app closed 2 5 0 0"}));
    EXPECT_EQ(screen->kind(), ScreenKind::MainMenu);
    EXPECT_EQ(stack.depth(), 0);
}

TEST_F(ScreenStackTest, TheLastScreenEndingQuitsWithCodeZeroAndDoesNothingElse) {
    start(ScreenKind::Splash);
    // The splash's request is dropped with it; with nothing below, both pointers become null and a
    // quit with code 0 arrives once the session runs idle.
    current()->requestScreen(ScreenKind::MainMenu, 0, 0);
    current()->endScreen(1, 0, 0);
    step();
    EXPECT_EQ(log, (Log{"kind3 deleted", "kind3 model deleted"}));
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(model, nullptr);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_TRUE(session.quitReceived());
    EXPECT_EQ(session.quitCode(), 0);
}

TEST_F(ScreenStackTest, AKindTheFactoryCannotMakeLeavesNothingCurrentAndTheCoveredPairOnTheStack) {
    start(ScreenKind::MainMenu);
    current()->requestScreen(kUnknownKind, 0, 0);
    step();
    // The menu is suspended and saved before the factory refuses kind 7, so it stays stacked with
    // nothing current.
    EXPECT_EQ(log, (Log{"kind0 suspend 7", "kind0 model save", "create kind7"}));
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(stack.depth(), 1);
    log.clear();
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenStackTest, ARefusedEndKeepsTheScreenCurrent) {
    start(ScreenKind::MainMenu);
    cover(ScreenKind::Game);
    current()->allowClose = FALSE;
    // 1226 is switch to menu; with allowClose FALSE the command still returns 0, but the screen is
    // not ended.
    EXPECT_EQ(screen->onCommand(mainWindow, WM_COMMAND, 1226, 0), 0);
    step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(screen->kind(), ScreenKind::Game);
    EXPECT_EQ(stack.depth(), 1);
}

TEST_F(ScreenStackTest, NewGameTravelsDownTheStackOneStepAtATimeToTheScreenThatKeepsIt) {
    start<StoppingScreen>(ScreenKind::MainMenu);
    cover(ScreenKind::Champions);
    cover(ScreenKind::About);

    // New game, 1201, ends About; its result then passes down one pair per step.
    screen->onCommand(mainWindow, WM_COMMAND, 1201, 0);
    step();
    EXPECT_EQ(screen->kind(), ScreenKind::Champions);
    EXPECT_TRUE(screen->isClosed()); // waits for the next step
    // The second step deletes Champions, which ended itself with 1201 in childClosed;
    // StoppingScreen keeps the result at the main menu.
    step();
    EXPECT_EQ(screen->kind(), ScreenKind::MainMenu);
    EXPECT_FALSE(screen->isClosed());
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(log, (Log{
                       "kind4 deleted",
                       "kind4 model deleted",
                       "kind2 model load",
                       "kind2 childClosed 4 1201 0 0",
                       "app closed 4 1201 0 0",
                       "kind2 deleted",
                       "kind2 model deleted",
                       "kind0 model load",
                       "kind0 childClosed 2 1201 0 0",
                       "app closed 2 1201 0 0",
                   }));
}

TEST_F(ScreenStackTest, AHundredScreenChangesLeaveNoPictureContextOrWindowBehind) {
    start(ScreenKind::MainMenu);
    // Turned on after start, so only the game screens are PictureScreens and the counts below
    // leave out the menu's own objects.
    makePictureScreens = true;
    const size_t objectsBefore = platform::gdiLiveObjectCount();
    const size_t windowsBefore = session.windows().size();
    for (int i = 0; i < 100; ++i) {
        screen->requestScreen(ScreenKind::Game, 0, 0);
        step();
        ASSERT_EQ(stack.depth(), 1);
        // 5 is neither new game nor switch to menu, so the menu only resumes and the depth is back
        // to 0 each round.
        screen->endScreen(5, 0, 0);
        step();
        ASSERT_EQ(stack.depth(), 0);
    }
    EXPECT_EQ(platform::gdiLiveObjectCount(), objectsBefore);
    EXPECT_EQ(session.windows().size(), windowsBefore);
}

} // namespace
