// The champions screen: the eight best rows of the application's table in their columns, the clear
// command with and without the question, the redraw of the pictures alone, and the ok button.

#include "ScreensTestSupport.h"

#include "toolkit/ColorBitmapFont.h"
#include "toolkit/OffscreenBuffer.h"

#include <string>

namespace {

using screentest::Log;
using screentest::ScreensTest;

// The table area of the portrait layout, and the band of one row of it (-1: the headers).
constexpr RECT kTableArea{35, 110, 206, 260};
// Row -1, the headers, starts at y 110. Row r starts at 110 + 16(r + 1), so rowBand(2) is {35,
// 158, 206, 174}.
constexpr int kRowHeight = 16;
// The control id under which session.controlText reads the message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

RECT rowBand(int row, int left = kTableArea.left, int right = kTableArea.right) {
    const int top = kTableArea.top + kRowHeight * (row + 1);
    return RECT{left, top, right, top + kRowHeight};
}

std::u16string cell(const RecordsTable& table, int row, int column) {
    WCHAR text[64] = {};
    // The buffer is zeroed, so the result ends at the first null even if cellText writes nothing.
    table.cellText(row, column, text, 64);
    return text;
}

class ChampionsTest : public ScreensTest {
protected:
    void openChampions() {
        openMainMenu();
        command(AppScreen::kCommandChampions);
        ASSERT_NE(current<ChampionsScreen>(), nullptr);
        log.clear();
    }

    RecordsTable& table() { return *app.recordsTable(); }

    // Redraws the whole screen and lets the paint reach the window.
    void redrawAll() {
        // Painting everything, then settling, lets the window show the new back buffer before its
        // pixels are read.
        current<ChampionsScreen>()->redraw(BufferedView::kPaintAll, 0);
        settle();
    }

    std::vector<uint32_t> tablePixels() const { return pixels(kTableArea); }
};

TEST_F(ChampionsTest, TheNinthAndTenthRowsStayInTheTableButAreNotDrawn) {
    openChampions();
    const std::vector<uint32_t> defaults = tablePixels();
    // The last argument is the row index. Rows 8 and 9 exist in the table but lie below the eight
    // shown rows.
    table().setRow(u"Ninth", 90, 9, 8);
    table().setRow(u"Tenth", 80, 8, 9);
    redrawAll();
    EXPECT_EQ(tablePixels(), defaults) << "a row below the eighth shows";
    EXPECT_EQ(cell(table(), 8, 0), u"Ninth");
    EXPECT_EQ(cell(table(), 9, 0), u"Tenth");

    // The eighth row does show, so the comparison above can see a change.
    table().setRow(u"Eighth", 100, 7, 7);
    redrawAll();
    EXPECT_NE(tablePixels(), defaults);
}

TEST_F(ChampionsTest, NamesStandLeftLevelsCentredAndScoresRightInTheirColumns) {
    openChampions();
    // Portrait columns: name 35..115, level 115..145, score 145..205.
    for (int row = -1; row < ChampionsScreen::kShownRows; ++row) {
        SCOPED_TRACE(row);
        const RECT name = inkBox(rowBand(row, 35, 115), kDarkBlue);
        const RECT level = inkBox(rowBand(row, 115, 145), kDarkBlue);
        const RECT score = inkBox(rowBand(row, 145, 206), kDarkBlue);
        ASSERT_LT(name.left, name.right);
        ASSERT_LT(level.left, level.right);
        ASSERT_LT(score.left, score.right);
        EXPECT_LE(name.left, 35 + 2) << "the name starts at the column's left edge";
        // 130 is the midpoint of the level column 115..145. The tolerance allows for rounding of
        // glyph widths.
        EXPECT_NEAR((level.left + level.right) / 2.0, 130, 2.5) << "the level is centred";
        EXPECT_LE(score.right, 205);
        EXPECT_GE(score.right, 205 - 3) << "the score ends at the column's right edge";
    }
}

TEST_F(ChampionsTest, ANameWiderThanItsColumnRunsOnUntilTheLevelCovers) {
    openChampions();
    // A name of wide letters in row 0, far wider than the 80-pixel name column.
    table().setRow(u"WWWWWWWWWWWWWW", 600, 3, 0);
    redrawAll();
    // Between the name column's edge and the level's own glyph the name's letters still show.
    const RECT beyond = inkBox(rowBand(0, 115, 122), kDarkBlue);
    EXPECT_LT(beyond.left, beyond.right) << "the name is cut at its column's edge";
}

TEST_F(ChampionsTest, ClearAsksFirstOnlyWhenConfirmationsAreOn) {
    struct Case {
        const char* what;
        uint8_t confirmations;
        // IDCANCEL and IDOK are non-zero, so a zero answer means no message box is expected.
        int answer; // 0: no question expected
        bool cleared;
    };
    const Case cases[] = {
        {"confirmations off", 0, 0, true},
        {"confirmations on, Cancel", 1, IDCANCEL, false},
        {"confirmations on, OK", 1, IDOK, true},
    };
    openChampions();
    const std::vector<uint32_t> defaults = tablePixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with Ada in row 0. A clear then shows as a return to the default rows
        // and picture.
        table().setRow(u"Ada", 9000, 7, 0);
        redrawAll();
        const std::vector<uint32_t> changed = tablePixels();
        ASSERT_NE(changed, defaults);

        settings.confirmations = c.confirmations;
        std::vector<std::u16string> questions;
        if (c.answer)
            session.whenWaiting([&] {
                HWND box = session.topDialog();
                ASSERT_NE(box, nullptr);
                WCHAR caption[64] = {};
                GetWindowTextW(box, caption, 64);
                questions.push_back(std::u16string(caption) + u"|" + session.controlText(kMessageBoxTextId));
                EXPECT_TRUE(session.click(c.answer));
            });
        tapOn(current<ChampionsScreen>()->clearButton().handle());

        EXPECT_EQ(questions,
                  c.answer ? std::vector<std::u16string>{u"Note|Clear???"} : std::vector<std::u16string>{});
        ASSERT_NE(current<ChampionsScreen>(), nullptr) << "clear never ends the screen";
        EXPECT_EQ(cell(table(), 0, 0), c.cleared ? u"User" : u"Ada");
        EXPECT_EQ(tablePixels(), c.cleared ? defaults : changed);
    }
}

TEST_F(ChampionsTest, AfterAClearTheDefaultRowsShow) {
    openChampions();
    for (int row = 0; row < DataTable::kRowCount; ++row)
        table().setRow(u"Someone", 1000 + row, 5, row);
    command(ChampionsScreen::kCommandClear);
    for (int row = 0; row < ChampionsScreen::kShownRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(table(), row, 0), u"User");
        EXPECT_EQ(cell(table(), row, 1), u"1");
        // Default scores fall by 50 a row: row 0 has 500, row 7 has 150.
        const std::string score = std::to_string(500 - 50 * row);
        EXPECT_EQ(cell(table(), row, 2), std::u16string(score.begin(), score.end()));
    }
    // The same picture as a screen opened on a table that was never changed.
    const std::vector<uint32_t> afterClear = tablePixels();
    command(kCommandOk);
    // A freshly opened screen's picture is compared with the picture right after the clear.
    command(AppScreen::kCommandChampions);
    EXPECT_EQ(tablePixels(), afterClear);
}

TEST_F(ChampionsTest, TheHeartbeatRedrawInvalidatesOnlyThePictures) {
    openChampions();
    ChampionsScreen* screen = current<ChampionsScreen>();
    const std::vector<uint32_t> before = tablePixels();
    // The table changes before the heartbeat redraw, so a paint of the table area would show a
    // difference.
    table().setRow(u"Ada", 9000, 7, 0);

    // Bit 0 alone redraws the pictures. The table is drawn into the back buffer but is not
    // invalidated.
    screen->redraw(0x0001, 0);
    RECT dirty{};
    ASSERT_TRUE(GetUpdateRect(app.handle(), &dirty, FALSE));
    // The banner (0, 25, 240, 85) and the title (40, 90, 200, 110).
    EXPECT_EQ(dirty.left, 0);
    EXPECT_EQ(dirty.top, 25);
    EXPECT_EQ(dirty.right, 240);
    EXPECT_EQ(dirty.bottom, 110);
    settle();
    // The table area was never invalidated, so the window still shows the old rows.
    EXPECT_EQ(tablePixels(), before) << "the table reached the window without being invalidated";

    // It was drawn into the back buffer all the same: a paint of the table area shows it.
    InvalidateRect(app.handle(), &kTableArea, FALSE);
    settle();
    EXPECT_NE(tablePixels(), before);
}

TEST_F(ChampionsTest, OkEndsTheScreenWithResultOne) {
    openChampions();
    tapOn(current<ChampionsScreen>()->okButton().handle());
    // The model is deleted before the main menu reloads.
    EXPECT_EQ(log, (Log{"Champions model deleted", "MainMenu model load", "app closed 2 1 0 0"}));
    EXPECT_NE(current<MainMenuScreen>(), nullptr);
}

TEST_F(ChampionsTest, UnderTheAboutScreenItsButtonsHideAndComeBack) {
    openChampions();
    ChampionsScreen* screen = current<ChampionsScreen>();
    command(AppScreen::kCommandAbout);
    ASSERT_NE(current<AboutScreen>(), nullptr);
    EXPECT_FALSE(IsWindowVisible(screen->okButton().handle()));
    EXPECT_FALSE(IsWindowVisible(screen->clearButton().handle()));
    command(kCommandOk);
    // The same screen object comes back rather than a new one, with its buttons shown again.
    ASSERT_EQ(current<ChampionsScreen>(), screen);
    EXPECT_TRUE(IsWindowVisible(screen->okButton().handle()));
    EXPECT_TRUE(IsWindowVisible(screen->clearButton().handle()));
}

// drawRecordsTable on its own, into a buffer of the table's size.
class RecordsTableDrawing : public ScreensTest {
protected:
    // The size of kTableArea: 206 - 35 by 260 - 110.
    static constexpr int kWidth = 171;
    static constexpr int kHeight = 150;
    static constexpr COLORREF kBackground = 0x800000;

    void SetUp() override {
        ScreensTest::SetUp();
        openMainMenu();
        command(AppScreen::kCommandChampions);
        // The font's background equals the buffer fill, so pixels without glyphs stay at
        // kBackground.
        font.build(u"Arial", 14, 0xFFFFFF, kBackground, 400, 0, 0, 0);
    }

    // The buffer's pixels after drawing table into it.
    std::vector<COLORREF> draw(const DataTable* drawn) {
        HDC screenDC = GetDC(nullptr);
        OffscreenBuffer buffer(screenDC, kWidth, kHeight);
        ReleaseDC(nullptr, screenDC);
        HBRUSH brush = CreateSolidBrush(kBackground);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(buffer.handle(), &all, brush);
        DeleteObject(brush);
        // The given table is drawn instead of the application's records.
        current<ChampionsScreen>()->drawRecordsTable(buffer.handle(), all, drawn, &font);
        std::vector<COLORREF> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(GetPixel(buffer.handle(), x, y));
        return out;
    }

    static void fill(DataTable& filled, int32_t columns) {
        // Room for five columns, so the columns argument must not exceed 5. Zeroed entries leave
        // each one-letter name null-terminated.
        ColumnInfo infos[5] = {};
        for (int32_t c = 0; c < columns; ++c) {
            infos[c].kind = kCellText;
            infos[c].name[0] = char16_t(u'A' + c);
        }
        filled.setColumns(infos, columns);
        for (int32_t row = 0; row < DataTable::kRowCount; ++row) {
            filled.selectRow(row);
            for (int32_t c = 0; c < columns; ++c) {
                const WCHAR name[2] = {char16_t(u'A' + c), 0};
                // Every cell holds "W9", so any extra column drawn would change the pixels.
                filled.setCell(name, TableCell::makeText(u"W9"));
            }
        }
    }

    ColorBitmapFont font;
};

TEST_F(RecordsTableDrawing, ATableWithMoreColumnsThanTheLayoutDrawsOnlyTheLayoutsThree) {
    DataTable wide;
    fill(wide, 5);
    DataTable three;
    fill(three, 3);
    // Equal pixels mean columns D and E of the wide table are not drawn.
    EXPECT_EQ(draw(&wide), draw(&three));
}

TEST_F(RecordsTableDrawing, ATableWithoutColumnsLeavesTheAreaAsItWas) {
    DataTable none;
    const std::vector<COLORREF> drawn = draw(&none);
    // Every pixel still has the background colour, so nothing was drawn, not even headers.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), kBackground), long(drawn.size()));
}

} // namespace
