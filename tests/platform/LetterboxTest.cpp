// Where the emulated screen sits in the host window and how window points map back to it.

#include "platform/drivers/sdl/Letterbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Letterbox;

std::string describe(SIZE screen, SIZE window) {
    return std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + " in " + std::to_string(window.cx) +
           "x" + std::to_string(window.cy);
}

TEST(Letterbox, ScalesByWholeFactorsCentredAndMapsPointsBack) {
    Letterbox box = Letterbox::fit(SIZE{240, 320}, SIZE{800, 700});
    EXPECT_FALSE(box.shrinks());
    EXPECT_EQ(box.factor(), 2);
    EXPECT_EQ(box.width, 480);
    EXPECT_EQ(box.height, 640);
    EXPECT_EQ(box.offsetX, (800 - 480) / 2);
    EXPECT_EQ(box.offsetY, (700 - 640) / 2);
    POINT p = box.toScreen(box.offsetX + 21, box.offsetY + 41);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_LT(box.toScreen(box.offsetX - 1, 0).x, 0) << "the bar left of the screen is not its first column";
}

TEST(Letterbox, AWindowSmallerThanTheScreenShowsItWholeShrunkToTheLargestPictureOfItsShape) {
    struct Case {
        SIZE screen;
        SIZE window;
        RECT picture; // left, top, width, height
    };
    const Case cases[] = {
        // tall on an 800x600 desktop, as it opens
        {{480, 640}, {414, 552}, {0, 0, 414, 552}},
        // the height decides, the picture is centred across
        {{480, 640}, {700, 400}, {200, 0, 300, 400}},
        {{240, 320}, {100, 100}, {12, 0, 75, 100}},
        // the width decides, the picture is centred down
        {{480, 240}, {300, 400}, {0, 125, 300, 150}},
        // rounded down, never cut
        {{480, 640}, {479, 1000}, {0, 181, 479, 638}},
        // a window one pixel short of 1x on one side only
        {{240, 320}, {900, 319}, {330, 0, 239, 319}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.screen, c.window));
        const Letterbox box = Letterbox::fit(c.screen, c.window);
        EXPECT_TRUE(box.shrinks());
        EXPECT_EQ(box.offsetX, c.picture.left);
        EXPECT_EQ(box.offsetY, c.picture.top);
        EXPECT_EQ(box.width, c.picture.right);
        EXPECT_EQ(box.height, c.picture.bottom);
        EXPECT_LE(box.offsetX + box.width, c.window.cx);
        EXPECT_LE(box.offsetY + box.height, c.window.cy);
    }
}

// Drawing and the stylus both go through the letterbox: every window pixel of the picture stands for
// one screen pixel, whose window area holds it; the bars stand for none; at whole factors every
// screen pixel gets a square of window pixels, and down to half size the picture's edges reach the
// screen's.
TEST(Letterbox, WindowAndScreenPointsMapIntoEachOther) {
    struct Case {
        SIZE screen;
        SIZE window;
    };
    const Case cases[] = {
        {{240, 320}, {800, 700}}, {{240, 320}, {720, 960}}, {{480, 240}, {1100, 560}},
        {{480, 640}, {414, 552}}, {{480, 640}, {700, 400}}, {{240, 320}, {100, 100}},
        {{480, 240}, {300, 400}}, {{240, 320}, {239, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.screen, c.window));
        const Letterbox box = Letterbox::fit(c.screen, c.window);
        for (int y = 0; y < c.window.cy; ++y) {
            for (int x = 0; x < c.window.cx; ++x) {
                const POINT p = box.toScreen(x, y);
                const bool inPicture = x >= box.offsetX && x < box.offsetX + box.width && y >= box.offsetY &&
                                       y < box.offsetY + box.height;
                const bool onScreen = p.x >= 0 && p.x < c.screen.cx && p.y >= 0 && p.y < c.screen.cy;
                ASSERT_EQ(onScreen, inPicture) << "window " << x << "," << y;
                if (!onScreen)
                    continue;
                const RECT area = box.toWindow(RECT{p.x, p.y, p.x + 1, p.y + 1});
                ASSERT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                    << "window " << x << "," << y << " maps to " << p.x << "," << p.y;
                const RECT touched = box.touchedBy(RECT{p.x, p.y, p.x + 1, p.y + 1});
                ASSERT_TRUE(x >= touched.left && x < touched.right && y >= touched.top && y < touched.bottom);
            }
        }
        const POINT first = box.toScreen(box.offsetX, box.offsetY);
        const POINT last = box.toScreen(box.offsetX + box.width - 1, box.offsetY + box.height - 1);
        if (2 * box.width >= c.screen.cx) {
            EXPECT_EQ(first.x, 0);
            EXPECT_EQ(last.x, c.screen.cx - 1);
        }
        if (2 * box.height >= c.screen.cy) {
            EXPECT_EQ(first.y, 0);
            EXPECT_EQ(last.y, c.screen.cy - 1);
        }
        if (box.shrinks())
            continue;
        for (LONG sy = 0; sy < c.screen.cy; ++sy) {
            for (LONG sx = 0; sx < c.screen.cx; ++sx) {
                const RECT area = box.toWindow(RECT{sx, sy, sx + 1, sy + 1});
                ASSERT_EQ(area.right - area.left, box.factor());
                ASSERT_EQ(area.bottom - area.top, box.factor());
            }
        }
    }
}

TEST(Letterbox, TheWindowStartsAsLargeAsTheUsableDesktopAllows) {
    struct Case {
        const char* device;
        SIZE screen;
        SIZE usable;
        SIZE window;
    };
    const Case cases[] = {
        {"portrait", {240, 320}, {1280, 1024}, {720, 960}},
        {"landscape", {480, 240}, {1280, 1024}, {960, 480}},
        {"tall", {480, 640}, {1280, 1024}, {480, 640}},
        {"portrait", {240, 320}, {1920, 1050}, {720, 960}},
        // Exactly three screens high leaves no room for the title bar.
        {"portrait", {240, 320}, {1280, 960}, {480, 640}},
        // Even 1x does not fit with the title bar: the whole screen, shrunk.
        {"tall", {480, 640}, {800, 600}, {414, 552}},
        {"portrait", {240, 320}, {300, 300}, {189, 252}},
        {"portrait", {240, 320}, {1280, 360}, {234, 312}},
        {"landscape", {480, 240}, {400, 1024}, {384, 192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " on " + std::to_string(c.usable.cx) + "x" +
                     std::to_string(c.usable.cy));
        const SIZE window = Letterbox::startWindow(c.screen, c.usable);
        EXPECT_EQ(window.cx, c.window.cx);
        EXPECT_EQ(window.cy, c.window.cy);
    }
}

} // namespace
