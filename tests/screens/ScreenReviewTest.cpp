// Pictures of the main menu, the champions screen and both about pages on the three device layouts,
// kept for review in the test output folder. Each layout is shown by a run of this program of its own,
// as a player's run starts on one device.

#include "ScreensTestSupport.h"

#include "DeviceProfile.h"
#include "StartupOptions.h"
#include "support/ChildTest.h"

#include <cstdlib>
#include <string>

namespace {

using screentest::ScreensTest;

constexpr const char* kLayoutVariable = "NOMLET2_REVIEW_LAYOUT";
constexpr const char* kLayouts[] = {"portrait", "landscape", "tall"};

class ScreenReview : public ScreensTest {
protected:
    // Before the fixture's session, which takes the screen's size; the device comes with its shell.
    static void SetUpTestSuite() {
        const char* name = std::getenv(kLayoutVariable);
        platform::DeviceProfile profile;
        if (!name || !platform::deviceProfileByName(name, &profile))
            return;
        platform::StartupOptions options;
        options.device = name;
        platform::applyStartupOptions(options);
    }
    static void TearDownTestSuite() { platform::applyStartupOptions(platform::StartupOptions{}); }

    void shoot(const std::string& screen) {
        const std::string name =
            std::string("screen-") + screen + "-" + std::getenv(kLayoutVariable) + ".png";
        EXPECT_TRUE(savePicture(name)) << name;
    }

    // Every child window of the main window lies inside its client area.
    void expectChildrenInside(const char* screen) {
        const RECT client = clientOnScreen();
        for (const platform::WindowInfo& info : session.windows()) {
            if (!info.child || !info.visible || GetParent(info.hwnd) != app.handle())
                continue;
            EXPECT_GE(info.rect.left, client.left) << screen;
            EXPECT_GE(info.rect.top, client.top) << screen;
            EXPECT_LE(info.rect.right, client.right) << screen;
            EXPECT_LE(info.rect.bottom, client.bottom) << screen;
        }
    }
};

TEST_F(ScreenReview, ThreeScreensOnOneLayout) {
    const char* name = std::getenv(kLayoutVariable);
    if (!name)
        GTEST_SKIP() << "runs only as a layout's own process";
    const std::string layoutName = name;
    if (layoutName == "landscape")
        layout.fillLandscape();
    else if (layoutName == "tall")
        layout.fillTall();

    openMainMenu();
    // Halfway through the first scroll, so the ticker shows two pages at once.
    ASSERT_TRUE(session.advance(1000 + 18 * 180));
    expectChildrenInside("main menu");
    shoot("mainmenu");

    RecordsTable& table = *app.recordsTable();
    table.addResult(u"Ada", 12850, 9);
    table.addResult(u"Nomletta", 7420, 6);
    table.addResult(u"Bo", 2210, 22);
    command(AppScreen::kCommandChampions);
    expectChildrenInside("champions");
    shoot("champions");
    command(kCommandOk);

    for (int32_t gamePass : {0, 1}) {
        settings.m_iGamePass = gamePass;
        command(AppScreen::kCommandAbout);
        expectChildrenInside("about");
        shoot(gamePass ? "about-completion" : "about");
        command(kCommandOk);
    }
}

TEST(ScreenReviewPictures, EveryLayoutGetsItsPictures) {
    if (std::getenv(kLayoutVariable))
        GTEST_SKIP() << "this process shows one layout";
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        EXPECT_TRUE(testsupport::runChildTest("ScreenReview.ThreeScreensOnOneLayout",
                                              {std::string(kLayoutVariable) + "=" + layout}));
    }
}

} // namespace
