// Screens come and go all through a run: making and deleting each of the three a hundred times must
// leave no drawing object, context, image list, window, window object or timer behind.

#include "ScreensTestSupport.h"

#include "support/LiveThings.h"

#include <memory>

namespace {

using screentest::ScreensTest;

using testsupport::LiveThings;

class ScreenLifetimeTest : public ScreensTest {
protected:
    LiveThings liveThings() const { return testsupport::liveThings(session); }

    AppScreen* make(ScreenKind kind, Model* model) {
        switch (kind) {
        case ScreenKind::MainMenu: {
            auto* menu = new MainMenuScreen;
            menu->create(app.instance(), app.handle(), model, &layout, &settings);
            return menu;
        }
        case ScreenKind::Champions: {
            auto* champions = new ChampionsScreen;
            champions->create(app.instance(), app.handle(), model, &layout, &settings, app.recordsTable());
            return champions;
        }
        default: {
            auto* about = new AboutScreen;
            about->create(app.instance(), app.handle(), model, &layout, &settings);
            return about;
        }
        }
    }
};

TEST_F(ScreenLifetimeTest, MakingAndDeletingEachScreenAHundredTimesLeavesNothingBehind) {
    constexpr int kRounds = 100;
    openMainMenu();
    const LiveThings before = liveThings();
    for (ScreenKind kind : {ScreenKind::MainMenu, ScreenKind::Champions, ScreenKind::About}) {
        SCOPED_TRACE(int(kind));
        for (int round = 0; round < kRounds; ++round) {
            auto* model = new ScreenModel;
            model->init(&settings, 0);
            AppScreen* screen = make(kind, model);
            model->setView(screen);
            screen->onStart(ScreenKind::MainMenu, 1, 0);
            // Its paints, its buttons' paints and a few ticks of a ticker.
            ASSERT_TRUE(session.advance(200));
            // Covered and uncovered once, as between two games.
            screen->onSuspend(ScreenKind::Game);
            screen->onChildClosed(ScreenKind::Game, 1, 0, 0);
            delete screen;
            delete model;
        }
        settle();
        EXPECT_EQ(liveThings(), before);
    }
}

} // namespace
