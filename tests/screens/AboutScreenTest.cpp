// The about screen: the about page or the completion page by the first start value, which the common
// About command takes from the completed-game setting; only the full redraw draws; OK ends it with 1.

#include "ScreensTestSupport.h"

#include "data/ResString.h"
#include "toolkit/ColorBitmapFont.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"

namespace {

using screentest::Log;
using screentest::ScreensTest;

// The portrait page: title picture, text rows and their width.
constexpr RECT kTitle{40, 90, 200, 110};
constexpr int kTextX = 30;
constexpr int kTextY = 110;
constexpr int kTextWidth = 180;
// Row r of the page spans y from 110 + 15r to 125 + 15r.
constexpr int kLineHeight = 15;

// Swaps a COLORREF's red and blue bytes so that values compare with pixels(). For example,
// 0x800000 becomes 0x000080.
uint32_t onScreen(COLORREF colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

class AboutTest : public ScreensTest {
protected:
    void openAbout(int32_t gamePass) {
        // The About command is issued from the main menu, which must be open first.
        openMainMenu();
        showAbout(gamePass);
    }

    // "About..." on the main menu, with the completed-game setting at gamePass.
    void showAbout(int32_t gamePass) {
        settings.m_iGamePass = gamePass;
        command(AppScreen::kCommandAbout);
        ASSERT_NE(current<AboutScreen>(), nullptr);
        // From here the log holds only what happens after the screen opened.
        log.clear();
    }

    // The picture's own pixels, as the screen would show them.
    static std::vector<uint32_t> picturePixels(uint16_t id) {
        Bitmap picture;
        // The bitmap is read from its top-left corner over kTitle's size, 160 by 20.
        EXPECT_TRUE(picture.loadResource(id, nullptr));
        HDC screenDC = GetDC(nullptr);
        MemoryDC dc(screenDC, picture.handle());
        ReleaseDC(nullptr, screenDC);
        std::vector<uint32_t> out;
        for (int y = 0; y < kTitle.bottom - kTitle.top; ++y)
            for (int x = 0; x < kTitle.right - kTitle.left; ++x)
                out.push_back(onScreen(GetPixel(dc.handle(), x, y)));
        return out;
    }

    // A row of text as the page's font draws it centred in the row's width.
    static std::vector<uint32_t> rowPixels(LPCWSTR text) {
        ColorBitmapFont font;
        // White glyphs on the 0x800000 background, weight 400.
        font.build(u"Arial", kLineHeight, 0xFFFFFF, 0x800000, 400, 0, 0, 0);
        HDC screenDC = GetDC(nullptr);
        OffscreenBuffer row(screenDC, kTextWidth, kLineHeight);
        ReleaseDC(nullptr, screenDC);
        HBRUSH brush = CreateSolidBrush(0x800000);
        RECT all{0, 0, kTextWidth, kLineHeight};
        // The row is filled with the background first, so pixels between glyphs match the page's
        // own.
        FillRect(row.handle(), &all, brush);
        DeleteObject(brush);
        font.drawTextAligned(text, row.handle(), 0, 0, kTextWidth, 0, BitmapFont::AlignCentre);
        std::vector<uint32_t> out;
        for (int y = 0; y < kLineHeight; ++y)
            for (int x = 0; x < kTextWidth; ++x)
                out.push_back(onScreen(GetPixel(row.handle(), x, y)));
        return out;
    }

    static RECT rowArea(int row, int left = kTextX, int width = kTextWidth) {
        // For row 2: top 140, so the area is {30, 140, 210, 155}.
        const int top = kTextY + row * kLineHeight;
        return RECT{left, top, left + width, top + kLineHeight};
    }
};

TEST_F(AboutTest, TheCompletedGameSettingChoosesTheAboutOrTheCompletionPage) {
    struct Case {
        int32_t gamePass;
        uint16_t title;
        UINT firstString;
    };
    // The third case returns to 0, so the page is shown to be chosen anew each time, not left over
    // from the completion page.
    const Case cases[] = {{0, 1070, 3000}, {1, 1074, 3020}, {0, 1070, 3000}};
    openMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamePass);
        showAbout(c.gamePass);
        EXPECT_EQ(current<AboutScreen>()->showsCompletion(), c.gamePass != 0);
        EXPECT_EQ(pixels(kTitle), picturePixels(c.title));
        for (int row = 0; row < AboutScreen::kTextRows; ++row) {
            WCHAR text[kResStringSize];
            // Row i shows string firstString + i.
            loadResString(text, c.firstString + row);
            EXPECT_EQ(pixels(rowArea(row)), rowPixels(text)) << "row " << row;
        }
        // OK closes the screen, so the next showAbout opens a fresh one from the main menu.
        command(kCommandOk);
    }
}

TEST_F(AboutTest, OnlyTheFullRedrawDrawsThePage) {
    openAbout(0);
    AboutScreen* screen = current<AboutScreen>();
    constexpr COLORREF kMarker = 0x00FF00;
    const POINT samples[] = {{5, 5}, {100, 95}, {120, 115}, {120, 250}};
    // Single bits, nearly all bits, and everything except bit 0: none of these may touch the green
    // buffer or queue a paint.
    for (uint32_t flags : {0x8000u, 0x0001u, 0x4000u, 0xFFFEu, 0x7FFFu}) {
        SCOPED_TRACE(flags);
        HBRUSH marker = CreateSolidBrush(kMarker);
        RECT all{0, 0, 240, 295};
        FillRect(screen->backDC(), &all, marker);
        DeleteObject(marker);
        // Pending paints are settled first, so the update-rect check below sees only what redraw
        // itself invalidates.
        settle();
        screen->redraw(flags, 0);
        for (const POINT& p : samples)
            EXPECT_EQ(GetPixel(screen->backDC(), p.x, p.y), kMarker) << p.x << "," << p.y;
        RECT dirty{};
        EXPECT_FALSE(GetUpdateRect(app.handle(), &dirty, FALSE)) << "nothing to paint";
    }
    // Flags 0 stand for everything.
    screen->redraw(0, 0);
    // (120, 250) lies outside the picture and text rows, yet a full redraw paints it.
    EXPECT_NE(GetPixel(screen->backDC(), 120, 250), kMarker);
}

TEST_F(AboutTest, OkEndsTheScreenWithResultOneAndTheScreenBelowGoesOn) {
    openAbout(1);
    tapOn(current<AboutScreen>()->okButton().handle());
    // The order shows the about model is deleted before the main menu reloads.
    EXPECT_EQ(log, (Log{"About model deleted", "MainMenu model load", "app closed 4 1 0 0"}));
    EXPECT_NE(current<MainMenuScreen>(), nullptr);
}

TEST_F(AboutTest, ATextWiderThanItsRowStartsAtTheRowsLeftEdgeAndIsNotCut) {
    constexpr int kNarrow = 40;
    // The layout is narrowed before the screen opens, so the screen lays out row 0 with a 40-pixel
    // width.
    layout.aboutTextWidth = kNarrow;
    openAbout(0);
    // "ZAD AZUDAVA" is far wider than 40 pixels.
    const RECT ink = inkBox(rowArea(0, 0, 240), kDarkBlue);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, kTextX);
    // Allows two pixels for the first glyph's side bearing.
    EXPECT_LE(ink.left, kTextX + 2) << "a text too wide for its row is not centred";
    EXPECT_GT(ink.right, kTextX + kNarrow + 20) << "the text is cut at its row's width";
}

} // namespace
