// The application's own dialogs: the Options and the troubleshooter open for their commands, from
// the menu too, and the troubleshooter opens by itself on the very first start.

#include "frame/FrameTestSupport.h"

#include "data/ResString.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/TipsDialog.h"
#include "support/TestOutput.h"

#include <string>
#include <vector>

namespace {

using frametest::AppTest;
using frametest::TestApp;

// The test application, with the troubleshooter and the Options opened for real.
class DialogApp : public TestApp {
public:
    using TestApp::TestApp;

    // Records the low word of each command, the id without its notification code, then lets App
    // handle it as usual.
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return App::onCommand(window, message, wParam, lParam);
    }
};

// One troubleshooter page as shown.
struct Page {
    std::u16string caption;
    std::u16string text;
    bool pictureShown = false;
    UINT picture = 0;         // the picture of the five on the screen, 0 for none of them
    int textHeightNeeded = 0; // pixels the text needs at its control's width
    // Client height of the text control, compared with textHeightNeeded.
    int textHeight = 0;
};

// String resource each page should show, in page order: page k shows kPageTexts[k-1].
constexpr UINT kPageTexts[] = {61811, 2100, 2101, 2103, 2104};
// Bitmap each page should show, in page order; notePage compares the screen with all of them.
constexpr UINT kPagePictures[] = {1960, 1951, 1952, 1953, 1954};

// Text of the resource, or an empty string when loadResString fails.
std::u16string loaded(UINT id) {
    WCHAR text[kResStringSize];
    return loadResString(text, id) ? text : u"";
}

// Widens byte by byte, so only ASCII converts correctly; the expected captions are ASCII.
std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

class AppDialogCommandsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Not the first start, unless a test says so.
        settings.launchCount = 1;
    }

    // A whole run with these steps, given once the program has started.
    void runWith(TestApp& app, std::vector<std::function<void()>> steps, Settings* runSettings = nullptr) {
        // The steps are handed over before app.run() starts the loop, and shutdown comes after the
        // loop returns.
        start(app, runSettings);
        whenWaiting(std::move(steps));
        app.run();
        app.shutdown();
    }

    std::u16string topCaption() const {
        // Zeroed first, so when there is no top dialog the caption reads as empty, which the
        // first-start test relies on.
        WCHAR text[256] = {};
        GetWindowTextW(session.topDialog(), text, 256);
        return text;
    }

    Page notePage() const {
        Page page;
        page.caption = topCaption();
        page.text = session.controlText(TipsDialog::kTextId);
        HWND picture = session.dialogControl(TipsDialog::kPictureId);
        page.pictureShown = IsWindowVisible(picture);
        // A later match overwrites an earlier one; picture stays 0 when none matches.
        for (UINT id : kPagePictures)
            if (screenShows(picture, id))
                page.picture = id;
        HWND text = session.dialogControl(TipsDialog::kTextId);
        RECT box{};
        GetClientRect(text, &box);
        // A client rectangle starts at 0, so bottom is the height.
        page.textHeight = box.bottom;
        HDC dc = GetDC(text);
        // The control's own font is selected, or DT_CALCRECT would measure with the device
        // context's default font.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
        // The width is the control's, and the height starts at 0; DT_CALCRECT with DT_WORDBREAK
        // grows bottom to what the wrapped text needs.
        RECT needed{0, 0, box.right, 0};
        DrawTextW(dc, page.text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
        // The old object goes back before the context is released.
        SelectObject(dc, old);
        ReleaseDC(text, dc);
        page.textHeightNeeded = needed.bottom - needed.top;
        return page;
    }

    // Whether the screen inside control shows the picture id, pixel for pixel.
    bool screenShows(HWND control, UINT id) const {
        HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
        BITMAP size{};
        GetObjectW(bitmap, sizeof size, &size);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT place{};
        GetWindowRect(control, &place);
        // A bitmap whose size differs from the control's window rectangle counts as not shown, and
        // no pixel is compared.
        bool same = size.bmWidth == place.right - place.left && size.bmHeight == place.bottom - place.top;
        for (int y = 0; same && y < size.bmHeight; ++y) {
            for (int x = 0; same && x < size.bmWidth; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                // A COLORREF is laid out 0x00BBGGRR and is repacked as 0xRRGGBB for the
                // comparison: pure red, 0x000000FF, becomes 0xFF0000.
                const uint32_t rgb =
                    (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
                // Screen coordinates are the control's top left plus the bitmap offset; both loops
                // stop at the first difference.
                same = session.pixel(place.left + x, place.top + y) == rgb;
            }
        }
        // The bitmap is selected out before it and the context are deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return same;
    }
};

TEST_F(AppDialogCommandsTest, TheTroubleshooterFromTheHelpMenuShowsItsFivePagesInOrder) {
    DialogApp app(&log);
    std::vector<Page> pages;
    // Makes one step per page. The page is noted and a screenshot saved before the button is
    // pressed, because the press moves on or closes. page and button are copied because the step
    // runs after noteAndPress has returned.
    auto noteAndPress = [&](int page, int button) {
        return [&, page, button] {
            pages.push_back(notePage());
            EXPECT_TRUE(session.saveScreenshot(
                testsupport::outputPath("troubleshooter-page-" + std::to_string(page) + ".png")));
            session.click(button);
        };
    };
    // The first step opens the dialog from the menu; each of the next five notes one page.
    runWith(app, {[&] { EXPECT_TRUE(session.chooseMenu(u"Help/TroubleShooter")); },
                  noteAndPress(1, TipsDialog::kNextId), noteAndPress(2, TipsDialog::kNextId),
                  noteAndPress(3, TipsDialog::kNextId), noteAndPress(4, TipsDialog::kNextId),
                  noteAndPress(5, TipsDialog::kCloseId)});
    ASSERT_EQ(pages.size(), 5u);
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k + 1);
        // Pages count from 1: the third entry must read "Nomlet troubleshooter 3/5".
        EXPECT_EQ(pages[k].caption, utf16("Nomlet troubleshooter " + std::to_string(k + 1) + "/5"));
        EXPECT_EQ(pages[k].text, loaded(kPageTexts[k]));
        EXPECT_TRUE(pages[k].pictureShown);
        EXPECT_EQ(pages[k].picture, kPagePictures[k]);
        EXPECT_LE(pages[k].textHeightNeeded, pages[k].textHeight) << "the whole text fits its control";
    }
    // Paging with Next must not send the troubleshooter command again.
    EXPECT_EQ(app.count(FrameWindow::kCommandTroubleshooter), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Splash command 61840"), 0) << "the screen never sees it";
}

TEST_F(AppDialogCommandsTest, OnlyTheVeryFirstStartOpensTheTroubleshooterByItself) {
    // After each run launchCount must equal the pass number, so the second pass depends on the
    // first run's count surviving restart().
    for (uint32_t launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        Settings fresh;
        fresh.confirmations = 0;
        DialogApp app(&log);
        std::u16string opened;
        runWith(app, {[&] {
                    // Noted before closing. On the first start the troubleshooter is already up;
                    // on the second no dialog is there, and the caption is empty.
                    opened = topCaption();
                    if (session.topDialog())
                        session.click(TipsDialog::kCloseId);
                }},
                &fresh);
        EXPECT_EQ(fresh.launchCount, launch);
        EXPECT_EQ(opened, launch == 1 ? u"Nomlet troubleshooter 1/5" : u"");
        restart();
    }
}

TEST_F(AppDialogCommandsTest, TheOptionsFromTheViewMenuChangeTheProgramsSettings) {
    DialogApp app(&log);
    // Starting at 800 means a final 1200 can only come from the dialog.
    settings.m_eSpeed = 800;
    std::u16string opened;
    bool mainEnabled = true;
    runWith(app, {[&] { EXPECT_TRUE(session.chooseMenu(u"View/Options...")); },
                  [&] {
                      opened = topCaption();
                      // Noted while the dialog is up: the main window must be disabled behind it.
                      mainEnabled = IsWindowEnabled(app.handle());
                      session.click(OptionsDialog::kCrawlId);
                      session.click(IDOK);
                  }});
    EXPECT_EQ(opened, u"Options");
    EXPECT_FALSE(mainEnabled);
    EXPECT_EQ(settings.m_eSpeed, 1200);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Splash command 61834"), 0) << "the screen never sees it";
}

TEST_F(AppDialogCommandsTest, OnlyTheWholeCommandOpensADialogAndOtherCommandsGoToTheFrame) {
    struct Case {
        WPARAM command;
        std::string reachesScreen; // empty: a dialog opens instead
    };
    const Case cases[] = {
        {MAKEWPARAM(App::kCommandOptions, 1), "Splash command " + std::to_string(MAKEWPARAM(61834, 1))},
        {MAKEWPARAM(FrameWindow::kCommandTroubleshooter, 1),
         "Splash command " + std::to_string(MAKEWPARAM(61840, 1))},
        {1202, "Splash command 1202"},
        {App::kCommandOptions, ""},
        {FrameWindow::kCommandTroubleshooter, ""},
    };
    DialogApp app(&log);
    // One start serves every case; each case sends its command to the same window.
    start(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared per case, so the count sees only this command's lines.
        log.clear();
        std::u16string opened;
        // When a dialog opens, the step notes its caption and posts IDCANCEL to close it, so
        // SendMessageW can return.
        whenWaiting({[&] {
            opened = topCaption();
            if (session.topDialog())
                PostMessageW(session.topDialog(), WM_COMMAND, IDCANCEL, 0);
        }});
        SendMessageW(app.handle(), WM_COMMAND, c.command, 0);
        // A dialog opened exactly when no screen line is expected.
        EXPECT_EQ(opened.empty(), !c.reachesScreen.empty());
        // A passed-on command leaves exactly one line. For a dialog command the empty string is
        // counted, and it must not appear.
        EXPECT_EQ(std::count(log.begin(), log.end(), c.reachesScreen), c.reachesScreen.empty() ? 0 : 1);
    }
    // This test never runs the loop, so the window is destroyed directly.
    DestroyWindow(app.handle());
}

TEST_F(AppDialogCommandsTest, TheKeyboardReadsTheTroubleshooterWithTabToNextAndSpaceAndClosesIt) {
    DialogApp app(&log);
    std::vector<std::u16string> captions;
    std::vector<int> focused;
    auto note = [&] {
        captions.push_back(topCaption());
        HWND focus = GetFocus();
        // 0 when the focus is the dialog itself or lies outside it, otherwise the focused
        // control's id.
        focused.push_back(focus && GetParent(focus) == session.topDialog() ? GetWindowLongW(focus, GWL_ID)
                                                                           : 0);
    };
    auto noteAndPress = [&](UINT vk, WCHAR ch) {
        return [&, vk, ch] {
            note();
            session.key(vk, ch);
        };
    };
    // Steps: open, two Tabs, five Spaces, then a last note after the dialog has closed.
    runWith(app, {[&] { EXPECT_TRUE(session.chooseMenu(u"Help/TroubleShooter")); },
                  noteAndPress(VK_TAB, u'\t'), noteAndPress(VK_TAB, u'\t'), noteAndPress(VK_SPACE, u' '),
                  noteAndPress(VK_SPACE, u' '), noteAndPress(VK_SPACE, u' '), noteAndPress(VK_SPACE, u' '),
                  noteAndPress(VK_SPACE, u' '), [&] { note(); }});
    const int next = TipsDialog::kNextId, close = TipsDialog::kCloseId;
    auto page = [](int k) { return utf16("Nomlet troubleshooter " + std::to_string(k) + "/5"); };
    // The Tabs only move the focus, so page 1 is noted three times. The first four Spaces press
    // Next and the fifth presses Close, so the last note finds no dialog.
    EXPECT_EQ(captions, (std::vector<std::u16string>{page(1), page(1), page(1), page(2), page(3), page(4),
                                                     page(5), u""}));
    // The dialog itself has the focus at first. Back is disabled on the first page, and Next on the
    // last, where it hands the focus on to Close.
    EXPECT_EQ(focused, (std::vector<int>{0, close, next, next, next, next, close, 0}));
    // Next pressed from the keyboard must not send the troubleshooter command again.
    EXPECT_EQ(app.count(FrameWindow::kCommandTroubleshooter), 1);
}

TEST_F(AppDialogCommandsTest, AnOptionsChangeMadeWithTabTheArrowsAndEnterIsKept) {
    DialogApp app(&log);
    settings.m_eSpeed = 800; // Run
    // Starts on, so a final 0 shows that Space toggled the box.
    settings.soundEffects = 1;
    int reached = 0;
    runWith(app, {[&] { EXPECT_TRUE(session.chooseMenu(u"View/Options...")); },
                  [&] {
                      // The dialog itself has the focus at first; then OK, Cancel, Help and the speed
                      // group at its checked button.
                      for (int k = 0; k < 4; ++k)
                          session.key(VK_TAB, u'\t');
                  },
                  [&] {
                      // The control focused after the four Tabs.
                      reached = GetWindowLongW(GetFocus(), GWL_ID);
                      // Within a radio group the arrows move the focus and the check together.
                      session.key(VK_UP);
                      session.key(VK_UP);
                  },
                  [&] {
                      EXPECT_TRUE(session.saveScreenshot(testsupport::outputPath("options-keyboard.png")));
                      // Tab leaves the speed group for the next control, which Space toggles;
                      // Enter then confirms the dialog.
                      session.key(VK_TAB, u'\t');
                      session.key(VK_SPACE, u' ');
                      session.key(VK_RETURN, u'\r');
                  }});
    EXPECT_EQ(reached, OptionsDialog::kRunId);
    EXPECT_EQ(settings.m_eSpeed, 1200) << "Crawl, two buttons up from Run";
    EXPECT_EQ(settings.soundEffects, 0) << "Space turned the sound effects off";
}

} // namespace
