// Picture buttons on the main window: a tap becomes the frame's ordinary command, the picture stands
// centred on the background, and the pressed picture shows while the stylus is down.

#include "frame/FrameTestSupport.h"

#include "support/TestOutput.h"
#include "toolkit/BitmapButton.h"
#include "toolkit/BitmapCache.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"

#include <string>
#include <vector>

namespace {

using frametest::AppTest;
using frametest::Log;
using frametest::TestApp;

// The command id the button under test sends; tests that need a second button give it id 1, so the
// two never share an id.
constexpr uint16_t kButtonId = 1300;
// Each picture is one colour, so a single pixel shows which state is drawn: red at rest, green
// pressed, blue disabled, yellow disabled and pressed, on a black background.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The screen's pixels are 0x00RRGGBB; the game's colours are COLORREF.
uint32_t screenColour(COLORREF colour) {
    // A COLORREF keeps red in its low byte, so the channels are swapped into place: RGB(255, 255,
    // 0) is 0x0000FFFF as a COLORREF and comes out as 0x00FFFF00, the form session.pixel returns.
    return (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

// A picture of one colour, as a screen would own it.
class SolidPicture : public Bitmap {
public:
    // The bitmap is made compatible with the screen's device context, so it has the screen's
    // format and can be drawn there directly.
    SolidPicture(int width, int height, COLORREF colour) {
        HDC screen = GetDC(nullptr);
        createCompatible(screen, width, height);
        {
            // The inner block ends the memory DC and the brush before the screen DC is released,
            // so nothing still uses the screen DC when it goes.
            MemoryDC dc(screen, handle());
            const RECT all{0, 0, width, height};
            GdiObject brush(CreateSolidBrush(colour));
            FillRect(dc.handle(), &all, static_cast<HBRUSH>(brush.handle()));
        }
        ReleaseDC(nullptr, screen);
    }
};

// The application, keeping every command that reaches its command handler with its lParam.
class CommandApp : public TestApp {
public:
    explicit CommandApp(Log* log) : TestApp(log) {}

    // Records the command and then hands it on, so the frame's ordinary handling, such as the
    // "Splash command" log line, still runs.
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({wParam, lParam});
        return TestApp::onCommand(window, message, wParam, lParam);
    }
    // The commands with this id that arrived, as (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> commandsWithId(uint16_t id) const {
        std::vector<std::pair<WPARAM, LPARAM>> found;
        for (const auto& command : received)
            if (LOWORD(command.first) == id)
                found.push_back(command);
        return found;
    }

    std::vector<std::pair<WPARAM, LPARAM>> received;
};

class BitmapButtonTest : public AppTest {
protected:
    // A 60 by 30 button with a 40 by 20 picture leaves (60 - 40) / 2 = 10 pixels of background
    // left and right and (30 - 20) / 2 = 5 above and below. So pixel (0, 0) shows the background
    // and the centre shows the picture.
    static constexpr int kX = 30;
    static constexpr int kY = 60;
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 30;

    // The app is started and run until idle before received is cleared, so commands from start-up
    // never count in a test.
    void SetUp() override {
        AppTest::SetUp();
        start(app);
        session.runUntilIdle();
        app.received.clear();
    }
    void TearDown() override {
        app.shutdown();
        AppTest::TearDown();
    }

    // Runs until idle after creating the button, so it is painted before any test reads the
    // screen; flags 0 means no push frame.
    bool makeButton(BitmapButton& button, uint16_t id = kButtonId, int x = kX) {
        const bool made = button.create(app.handle(), id, x, kY, kWidth, kHeight, &normal, &pressed,
                                        &disabled, &disabledPressed, 0, kBlack);
        session.runUntilIdle();
        return made;
    }
    // A point of the button on the screen, from its client coordinates.
    POINT onScreen(const BitmapButton& button, int x = kWidth / 2, int y = kHeight / 2) {
        POINT point{x, y};
        ClientToScreen(button.handle(), &point);
        return point;
    }
    uint32_t pixelOf(const BitmapButton& button, int x = kWidth / 2, int y = kHeight / 2) {
        const POINT point = onScreen(button, x, y);
        return session.pixel(point.x, point.y);
    }
    // Taps the centre and runs until idle, so the button's command has reached the main window
    // before the caller checks it.
    void tap(const BitmapButton& button) {
        const POINT point = onScreen(button);
        session.tap(point.x, point.y);
        session.runUntilIdle();
    }
    void saveScreen(const std::string& name) {
        EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath(name)));
    }

    CommandApp app{&log};
    // The pictures are members, so they outlive every button a test makes from them.
    SolidPicture normal{40, 20, kRed};
    SolidPicture pressed{40, 20, kGreen};
    SolidPicture disabled{40, 20, kBlue};
    SolidPicture disabledPressed{40, 20, kYellow};
};

TEST_F(BitmapButtonTest, ATapSendsTheMainWindowOneCommandWithTheButtonAsLParam) {
    BitmapButton button;
    ASSERT_TRUE(makeButton(button));
    tap(button);
    const auto commands = app.commandsWithId(kButtonId);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, WPARAM(kButtonId));
    EXPECT_EQ(commands[0].second, reinterpret_cast<LPARAM>(button.handle()));
    EXPECT_TRUE(app.commandsWithId(0).empty()) << "the click itself went to the button, not the frame";
    EXPECT_NE(std::find(log.begin(), log.end(), "Splash command " + std::to_string(kButtonId)), log.end())
        << "the screen gets the button's command like a menu command";
}

TEST_F(BitmapButtonTest, OnlyTheClickOfThisButtonIsSentOn) {
    BitmapButton button;
    ASSERT_TRUE(makeButton(button));
    BitmapButton other;
    ASSERT_TRUE(makeButton(other, 1, kX + kWidth + 10));
    // Each case calls the button's window procedure directly with WM_COMMAND. Only a click
    // notification (high word 0) whose lParam is this button's own handle is passed on as
    // kButtonId; clicks from other windows, no window at all, or another notification code send
    // nothing.
    const struct {
        const char* name;
        WPARAM wParam;
        LPARAM lParam;
        size_t sent;
    } cases[] = {
        {"its own click", 0, reinterpret_cast<LPARAM>(button.handle()), 1},
        {"another button's click", 0, reinterpret_cast<LPARAM>(other.handle()), 0},
        {"the main window's", 0, reinterpret_cast<LPARAM>(app.handle()), 0},
        {"no window", 0, 0, 0},
        {"another notification of its own", MAKEWPARAM(0, 5), reinterpret_cast<LPARAM>(button.handle()), 0},
    };
    for (const auto& c : cases) {
        app.received.clear();
        button.windowProc(button.handle(), WM_COMMAND, c.wParam, c.lParam);
        EXPECT_EQ(app.commandsWithId(kButtonId).size(), c.sent) << c.name;
        EXPECT_TRUE(app.commandsWithId(1).empty()) << c.name;
    }
}

TEST_F(BitmapButtonTest, TheButtonClassIsRegisteredOnceAndServesEveryButton) {
    BitmapButton first;
    ASSERT_TRUE(makeButton(first, kButtonId));
    BitmapButton second;
    ASSERT_TRUE(makeButton(second, 1, kX + kWidth + 10));
    WNDCLASSW wndClass{};
    // Asks for the class with no instance handle; both buttons were made before this, so one
    // registration serves both, and the two taps below each arrive under their own id.
    ASSERT_TRUE(GetClassInfoW(nullptr, Button::kClassName, &wndClass));
    EXPECT_EQ(wndClass.lpfnWndProc, &sharedWindowProc);
    EXPECT_EQ(wndClass.hbrBackground, nullptr);
    tap(second);
    tap(first);
    EXPECT_EQ(app.commandsWithId(1).size(), 1u);
    EXPECT_EQ(app.commandsWithId(kButtonId).size(), 1u);
}

TEST_F(BitmapButtonTest, EraseBackgroundAnswersOneAndErasesNothing) {
    BitmapButton button;
    ASSERT_TRUE(makeButton(button));
    // The button's client area is filled yellow first, so any painting by the erase would show
    // over it.
    HDC dc = GetDC(button.handle());
    const RECT all{0, 0, kWidth, kHeight};
    GdiObject brush(CreateSolidBrush(kYellow));
    FillRect(dc, &all, static_cast<HBRUSH>(brush.handle()));
    EXPECT_EQ(SendMessageW(button.handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(button.handle(), dc);
    // Yellow at the corner and at the centre shows the erase answered 1 and drew neither
    // background nor picture.
    EXPECT_EQ(pixelOf(button, 0, 0), screenColour(kYellow));
    EXPECT_EQ(pixelOf(button), screenColour(kYellow));
}

TEST_F(BitmapButtonTest, ThePressedPictureShowsOnlyWhileTheStylusIsDown) {
    BitmapButton button;
    ASSERT_TRUE(makeButton(button));
    EXPECT_EQ(pixelOf(button), screenColour(kRed));
    // The corner lies outside the centred picture, so it shows the black background given at
    // creation.
    EXPECT_EQ(pixelOf(button, 0, 0), screenColour(kBlack));

    const POINT centre = onScreen(button);
    session.stylusDown(centre.x, centre.y);
    session.runUntilIdle();
    EXPECT_EQ(pixelOf(button), screenColour(kGreen));
    // Pressing alone changes only the picture; the command waits for the stylus to be lifted.
    EXPECT_TRUE(app.commandsWithId(kButtonId).empty()) << "no command before the stylus is lifted";

    // A repaint while pressed shows the button at rest: only the platform's draw requests press it.
    InvalidateRect(button.handle(), nullptr, FALSE);
    UpdateWindow(button.handle());
    EXPECT_EQ(pixelOf(button), screenColour(kRed));

    session.stylusUp(centre.x, centre.y);
    session.runUntilIdle();
    // After lifting, the button is back at rest and exactly one command has gone to the frame.
    EXPECT_EQ(pixelOf(button), screenColour(kRed));
    EXPECT_EQ(app.commandsWithId(kButtonId).size(), 1u);
}

TEST_F(BitmapButtonTest, ADisabledButtonShowsItsDisabledPicturesAndDropsItsClicks) {
    BitmapButton button;
    ASSERT_TRUE(makeButton(button));
    // Disabling repaints at once: the blue picture shows without running until idle, and pressing
    // shows the yellow one.
    button.setDisabled(1);
    EXPECT_TRUE(button.isDisabled());
    EXPECT_EQ(pixelOf(button), screenColour(kBlue));
    const POINT centre = onScreen(button);
    session.stylusDown(centre.x, centre.y);
    session.runUntilIdle();
    EXPECT_EQ(pixelOf(button), screenColour(kYellow));
    session.stylusUp(centre.x, centre.y);
    session.runUntilIdle();
    // A press and lift on a disabled button sends no command.
    EXPECT_TRUE(app.commandsWithId(kButtonId).empty());

    // Enabling again restores the red picture, and a tap goes through as usual.
    button.setDisabled(0);
    EXPECT_EQ(pixelOf(button), screenColour(kRed));
    tap(button);
    EXPECT_EQ(app.commandsWithId(kButtonId).size(), 1u);
}

// The picture's place inside the drawn area, for the draw request of one button.
TEST_F(BitmapButtonTest, ThePictureStandsCentredOnTheBackgroundWithTheOddPixelRightAndBelow) {
    struct Case {
        const char* name;
        int width, height;               // the button
        int pictureWidth, pictureHeight; // the picture
        uint16_t flags;
        bool pressed;
        COLORREF background;
        RECT area;    // what the draw covers: the button, or inside the push frame
        RECT picture; // where the picture lands, before the area cuts it
    };
    // Worked example for "odd spare": 11 - 4 leaves 7 columns, 3 to the left and 4 to the right; 9
    // - 4 leaves 5 rows, 2 above and 3 below, giving {3, 2, 7, 6}. A 14 pixel picture in a 10
    // pixel button starts at (10 - 14) / 2 = -2.
    const Case cases[] = {
        {"odd spare", 11, 9, 4, 4, 0, false, kBlack, {0, 0, 11, 9}, {3, 2, 7, 6}},
        {"odd spare, pressed", 11, 9, 4, 4, 0, true, kBlack, {0, 0, 11, 9}, {3, 2, 7, 6}},
        {"coloured background", 12, 8, 4, 4, 0, false, kBlue, {0, 0, 12, 8}, {4, 2, 8, 6}},
        {"larger than the button: cut on every side",
         10,
         10,
         14,
         6,
         0,
         false,
         kBlack,
         {0, 0, 10, 10},
         {-2, 2, 12, 8}},
        {"push frame", 11, 9, 4, 4, BitmapButton::kFlagPushFrame, false, kBlack, {2, 2, 9, 7}, {3, 2, 7, 6}},
        {"push frame, pressed",
         11,
         9,
         4,
         4,
         BitmapButton::kFlagPushFrame,
         true,
         kBlack,
         {3, 3, 8, 6},
         {3, 3, 7, 7}},
    };
    for (const Case& c : cases) {
        SolidPicture up(c.pictureWidth, c.pictureHeight, kRed);
        SolidPicture down(c.pictureWidth, c.pictureHeight, kGreen);
        BitmapButton button;
        // The disabled pictures are null; every case here draws an enabled button.
        ASSERT_TRUE(button.create(app.handle(), kButtonId, 0, 0, c.width, c.height, &up, &down, nullptr,
                                  nullptr, c.flags, c.background));
        HDC screen = GetDC(nullptr);
        OffscreenBuffer target(screen, c.width, c.height);
        ReleaseDC(nullptr, screen);
        // The draw request goes straight to the window procedure, with ODS_SELECTED set only for
        // pressed cases. rcItem covers the whole button; the push frame cases shrink the drawn
        // area inside it.
        DRAWITEMSTRUCT item{ODT_BUTTON,
                            kButtonId,
                            0,
                            ODA_SELECT,
                            c.pressed ? UINT(ODS_SELECTED) : 0u,
                            button.handle(),
                            target.handle(),
                            RECT{0, 0, c.width, c.height},
                            0};
        EXPECT_EQ(button.windowProc(button.handle(), WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)),
                  1)
            << c.name;
        const COLORREF ink = c.pressed ? kGreen : kRed;
        // Only the pixels inside area are checked: each must be the picture's colour where the
        // picture lands, and the background colour elsewhere.
        for (int y = c.area.top; y < c.area.bottom; ++y)
            for (int x = c.area.left; x < c.area.right; ++x) {
                const bool inPicture =
                    x >= c.picture.left && x < c.picture.right && y >= c.picture.top && y < c.picture.bottom;
                EXPECT_EQ(GetPixel(target.handle(), x, y), inPicture ? ink : c.background)
                    << c.name << " at " << x << "," << y;
            }
        // The window is destroyed inside the loop, while this case's pictures still exist, before
        // they go out of scope.
        DestroyWindow(button.handle());
    }
}

TEST_F(BitmapButtonTest, ADrawRequestForAnotherWindowOrWithoutPictureDrawsNothing) {
    BitmapButton button;
    // Made without any pictures, so the first draw request below has nothing to draw.
    ASSERT_TRUE(button.create(app.handle(), kButtonId, kX, kY, kWidth, kHeight, nullptr, nullptr, nullptr,
                              nullptr, 0, kBlack));
    HDC screen = GetDC(nullptr);
    OffscreenBuffer target(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    const RECT all{0, 0, kWidth, kHeight};
    GdiObject brush(CreateSolidBrush(kYellow));
    FillRect(target.handle(), &all, static_cast<HBRUSH>(brush.handle()));
    DRAWITEMSTRUCT item{ODT_BUTTON,      kButtonId, 0, ODA_DRAWENTIRE, 0, button.handle(),
                        target.handle(), all,       0};
    // No picture: answered, nothing drawn.
    EXPECT_EQ(button.drawItem(button.handle(), WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)), 1);
    button.setBitmaps(&normal, &pressed, &disabled, &disabledPressed);
    // A draw request naming a different window is refused with 0.
    item.hwndItem = app.handle();
    EXPECT_EQ(button.drawItem(button.handle(), WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)), 0);
    item.hwndItem = button.handle();
    // A control type other than ODT_BUTTON is refused as well, and a null draw request is refused
    // next.
    item.CtlType = 3;
    EXPECT_EQ(button.drawItem(button.handle(), WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(button.drawItem(button.handle(), WM_DRAWITEM, kButtonId, 0), 0);
    // The yellow fill still stands at the centre, so none of the four requests drew anything.
    EXPECT_EQ(GetPixel(target.handle(), kWidth / 2, kHeight / 2), kYellow);
}

// For review: a menu button as the player sees it, at rest and pressed.
TEST_F(BitmapButtonTest, ReviewPicturesOfAMenuButtonAtRestAndPressed) {
    constexpr uint32_t kStartNormal = 1000;
    constexpr uint32_t kStartPressed = 1010;
    BitmapCache pictures;
    // Loads two pictures by id from the program's own module through the cache, as the program's
    // menu buttons would.
    Bitmap* up = pictures.get(kStartNormal, BitmapCache::Load, GetModuleHandleW(nullptr));
    Bitmap* down = pictures.get(kStartPressed, BitmapCache::Load, GetModuleHandleW(nullptr));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    BitmapButton button;
    // A 180 by 30 button carrying the new-game command, so a tap would reach the frame like the
    // menu's own button.
    ASSERT_TRUE(button.create(app.handle(), AppScreen::kCommandNewGame, 30, 100, 180, 30, up, down, nullptr,
                              nullptr, 0, kBlack));
    session.runUntilIdle();
    saveScreen("toolkit-button-normal.png");
    std::vector<uint32_t> atRest;
    // Reads the middle row, y = 15, across all 180 columns; at rest and pressed they must differ,
    // showing the pressed picture really is drawn.
    for (int x = 0; x < 180; ++x)
        atRest.push_back(pixelOf(button, x, 15));

    const POINT centre = onScreen(button, 90, 15);
    session.stylusDown(centre.x, centre.y);
    session.runUntilIdle();
    saveScreen("toolkit-button-pressed.png");
    std::vector<uint32_t> whilePressed;
    for (int x = 0; x < 180; ++x)
        whilePressed.push_back(pixelOf(button, x, 15));
    EXPECT_NE(atRest, whilePressed);
    // The stylus is lifted and the run goes idle before the window is destroyed, so the button is
    // not destroyed while pressed.
    session.stylusUp(centre.x, centre.y);
    session.runUntilIdle();
    DestroyWindow(button.handle());
}

} // namespace
