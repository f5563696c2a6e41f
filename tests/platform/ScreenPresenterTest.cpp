// What the drivers are told to show: the changed parts of the emulated screen as a few rectangles
// that never overlap, and that together bring a host copy of the screen up to date.

#include "window/ScreenPresenter.h"
#include "gdi/ScreenSurface.h"
#include "platform/drivers/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using platform::ScreenPresenter;

// Keeps its own copy of the screen, updated only inside the rectangles it is given.
class CopyingDriver : public platform::HeadlessDriver {
public:
    void present(const platform::ScreenPixels& screen, std::span<const RECT> changed) override {
        if (host.size() != size_t(screen.width) * size_t(screen.height))
            host.assign(size_t(screen.width) * size_t(screen.height), 0xDEADBE);
        width = screen.width;
        last.assign(changed.begin(), changed.end());
        ++presents;
        for (const RECT& r : changed)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    host[size_t(y) * width + x] = screen.pixels[size_t(y) * screen.stride + x];
    }

    std::vector<uint32_t> host;
    int width = 0;
    std::vector<RECT> last;
    int presents = 0;
};

class ScreenPresenterTest : public ::testing::Test {
protected:
    ScreenPresenterTest() {
        auto made = std::make_unique<CopyingDriver>();
        driver = made.get();
        platform::installDriver(std::move(made));
        screen().fill(RECT{0, 0, screen().width(), screen().height()}, 0);
        presenter.present(); // the first time shows everything
    }
    ~ScreenPresenterTest() override { platform::installDriver(std::make_unique<platform::HeadlessDriver>()); }

    static platform::Surface& screen() { return platform::screenSurface(); }

    bool hostMatchesScreen() const {
        for (int y = 0; y < screen().height(); ++y)
            for (int x = 0; x < screen().width(); ++x)
                if (driver->host[size_t(y) * driver->width + x] != screen().pixel(x, y))
                    return false;
        return true;
    }
    static long area(const std::vector<RECT>& rects) {
        long total = 0;
        for (const RECT& r : rects)
            total += long(r.right - r.left) * long(r.bottom - r.top);
        return total;
    }
    static bool overlap(const RECT& a, const RECT& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    CopyingDriver* driver = nullptr;
    ScreenPresenter presenter;
};

TEST_F(ScreenPresenterTest, AnUnchangedScreenIsNotPresentedAgain) {
    ASSERT_EQ(driver->presents, 1);
    EXPECT_TRUE(hostMatchesScreen());
    presenter.present();
    EXPECT_EQ(driver->presents, 1);
}

TEST_F(ScreenPresenterTest, TwoSpritesInOppositeCornersGiveTwoSmallRectanglesNotTheWholeScreen) {
    screen().fill(RECT{3, 5, 19, 21}, 0xFFFF00);
    screen().fill(RECT{220, 290, 236, 306}, 0xFF0000);
    presenter.present();
    EXPECT_TRUE(hostMatchesScreen());
    EXPECT_EQ(driver->last.size(), 2u);
    // Each sprite touches at most four tiles.
    EXPECT_LE(area(driver->last), 2L * 4 * ScreenPresenter::kTile * ScreenPresenter::kTile);
}

TEST_F(ScreenPresenterTest, ASpriteTallerThanATileStaysOneRectangle) {
    screen().fill(RECT{100, 10, 110, 60}, 0x00FF00);
    presenter.present();
    EXPECT_TRUE(hostMatchesScreen());
    ASSERT_EQ(driver->last.size(), 1u);
    EXPECT_EQ(driver->last[0].top, 10);
    EXPECT_EQ(driver->last[0].bottom, 60);
}

// Scattered changes of every size, frame after frame: the host copy is always the screen, and no
// pixel is handed over twice in one present.
TEST_F(ScreenPresenterTest, ScatteredChangesFrameAfterFrameKeepTheHostCopyExactWithoutOverlaps) {
    std::mt19937 random(2024);
    const int w = screen().width(), h = screen().height();
    for (int frame = 0; frame < 200; ++frame) {
        const int changes = int(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const int x = int(random() % w), y = int(random() % h);
            const int cw = 1 + int(random() % 40), ch = 1 + int(random() % 40);
            screen().fill(RECT{x, y, std::min(w, x + cw), std::min(h, y + ch)}, random() & 0xFFFFFF);
        }
        presenter.present();
        ASSERT_TRUE(hostMatchesScreen()) << "frame " << frame;
        for (size_t a = 0; a < driver->last.size(); ++a)
            for (size_t b = a + 1; b < driver->last.size(); ++b)
                ASSERT_FALSE(overlap(driver->last[a], driver->last[b])) << "frame " << frame;
    }
}

} // namespace
