// The troubleshooter dialog: paging with Back and Next, by taps and by keys, the counting caption, the
// picture and the text laid out below it, Close and the caption's OK, and stand-ins for whatever a page
// misses.

#include "GameDialogTest.h"

#include "dialogs/TipsDialog.h"
#include "resources/TestResources.h"
#include "support/DefaultLook.h"

#include <string>
#include <vector>

namespace {

// Resource ids the pages are built from; the layout test relies on kToolsPicture being 36 pixels
// high, as the note beside it says.
constexpr uint16_t kToolsPicture = 1960; // 36 x 36
constexpr uint16_t kJoystickPicture = 1951;
constexpr uint16_t kWelcomeText = 61811;
constexpr uint16_t kKeysText = 2100;
constexpr uint16_t kCaptionFormat = 2110;
// Used in turn as a picture, a text and a caption id, so each of the dialog's fallbacks gets
// exercised.
constexpr uint16_t kMissing = 64999; // no resource of any type has it
// Default page count for addTips and the denominator in pageCaption, so changing it changes every
// expected caption.
constexpr int kTipsCount = 5;

// What a page shows.
struct Shown {
    // Read from the dialog's caption, for example "Nomlet troubleshooter 2/5".
    std::u16string caption;
    // Back and Next are judged by whether they are enabled, while Close is judged by whether it is
    // visible.
    bool back = false;
    bool next = false;
    bool close = false;
    // Whether the caption shows its OK button, as reported by captionShowsOk.
    bool captionOk = false;
};

class TipsDialogTest : public GameDialogTest {
protected:
    // Registers the resources before any dialog is built, since every page the tests add names
    // them by id.
    TipsDialogTest() { testres::registerTestResources(); }

    // Even indices get the tools picture with the welcome text and odd ones the joystick picture
    // with the keys text, all with the same caption format; with five pages, pages 1, 3 and 5 look
    // alike.
    void addTips(TipsDialog& dialog, int count = kTipsCount) {
        for (int k = 0; k < count; ++k)
            dialog.addPage(k % 2 ? kJoystickPicture : kToolsPicture, k % 2 ? kKeysText : kWelcomeText,
                           kCaptionFormat);
    }

    // start is a zero-based page index. With closeShown false, Close and the caption's OK stay
    // hidden until the last page has been shown. Returns the code the dialog ended with.
    int run(TipsDialog& dialog, int32_t start = 0, bool closeShown = true) {
        return dialog.run(GetModuleHandleW(nullptr), main, start, closeShown);
    }

    // Must run while the dialog is up, because it reads the live controls through the session.
    Shown shown() const {
        return Shown{caption(), IsWindowEnabled(session.dialogControl(TipsDialog::kBackId)) != FALSE,
                     IsWindowEnabled(session.dialogControl(TipsDialog::kNextId)) != FALSE,
                     IsWindowVisible(session.dialogControl(TipsDialog::kCloseId)) != FALSE, captionShowsOk()};
    }

    // Notes what the page shows, then presses a button (none for 0).
    void noteAndPress(std::vector<Shown>* pages, int button) {
        // Tests queue several of these in a row and expect the notes back in the same order, one
        // for each page shown.
        session.whenWaiting([this, pages, button] {
            pages->push_back(shown());
            // Button 0 only notes the page, leaving the next queued action to end the dialog.
            if (button)
                session.click(button);
        });
    }

    // page is one-based, so pageCaption(3) gives "Nomlet troubleshooter 3/5". The text is widened
    // char by char, which is only right for ASCII.
    static std::u16string pageCaption(int page, int count = kTipsCount) {
        const std::string text =
            "Nomlet troubleshooter " + std::to_string(page) + "/" + std::to_string(count);
        return std::u16string(text.begin(), text.end());
    }
};

// Four Nexts walk from page 1 to page 5, Back returns to page 4, and Close ends the run with 1;
// each press is preceded by a note, so there are six notes.
TEST_F(TipsDialogTest, BackAndNextMoveThroughThePagesAndAreEnabledOnlyWhereThereIsAPage) {
    TipsDialog dialog;
    addTips(dialog);
    std::vector<Shown> pages;
    for (int k = 0; k < 4; ++k)
        noteAndPress(&pages, TipsDialog::kNextId);
    noteAndPress(&pages, TipsDialog::kBackId);
    noteAndPress(&pages, TipsDialog::kCloseId);
    EXPECT_EQ(run(dialog), 1);
    ASSERT_EQ(pages.size(), 6u);
    // One-based pages in the order they were noted; run's start of 0 is page 1.
    const int order[] = {1, 2, 3, 4, 5, 4};
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        const int page = order[k];
        EXPECT_EQ(pages[k].caption, pageCaption(page));
        // Back is enabled on every page but the first, and Next on every page but the fifth.
        EXPECT_EQ(pages[k].back, page > 1);
        EXPECT_EQ(pages[k].next, page < kTipsCount);
        EXPECT_TRUE(pages[k].close);
        EXPECT_TRUE(pages[k].captionOk);
    }
}

TEST_F(TipsDialogTest, BackOnTheFirstPageAndNextOnTheLastChangeNothing) {
    TipsDialog dialog;
    addTips(dialog, 2);
    std::vector<std::u16string> captions;
    // The command is sent straight to the dialog because Back on page 1 and Next on page 2 are
    // disabled, so a click on them would never reach the handler; SendMessageW returns after the
    // handler runs, so the caption read next already reflects the command.
    auto sendAndNote = [&](int id) {
        session.whenWaiting([&, id] {
            SendMessageW(session.topDialog(), WM_COMMAND, id, 0);
            captions.push_back(caption());
        });
    };
    sendAndNote(TipsDialog::kBackId);
    sendAndNote(TipsDialog::kNextId);
    sendAndNote(TipsDialog::kNextId);
    session.whenWaiting([&] { session.click(TipsDialog::kCloseId); });
    EXPECT_EQ(run(dialog), 1);
    // Back on 1/2 stays on page 1, the first Next moves to 2/2, and the second Next stays there.
    EXPECT_EQ(captions,
              (std::vector<std::u16string>{pageCaption(1, 2), pageCaption(2, 2), pageCaption(2, 2)}));
}

// The two ways out end with different codes: Close gives 1 and the caption's OK gives IDOK.
TEST_F(TipsDialogTest, CloseEndsWithOneAndTheCaptionOkWithIdOk) {
    for (bool captionOk : {false, true}) {
        SCOPED_TRACE(captionOk ? "caption OK" : "Close");
        TipsDialog dialog;
        addTips(dialog);
        session.whenWaiting([&] {
            if (captionOk)
                EXPECT_TRUE(tapCaptionOk());
            else
                session.click(TipsDialog::kCloseId);
        });
        EXPECT_EQ(run(dialog), captionOk ? IDOK : 1);
    }
}

// With closeShown false, four Nexts reach page 5, four Backs return to page 1, and the caption's
// OK then ends the run.
TEST_F(TipsDialogTest, WithoutCloseShownTheDialogCanBeClosedOnlyOnceTheLastPageWasSeen) {
    TipsDialog dialog;
    addTips(dialog);
    std::vector<Shown> pages;
    for (int k = 0; k < 4; ++k)
        noteAndPress(&pages, TipsDialog::kNextId);
    for (int k = 0; k < 4; ++k)
        noteAndPress(&pages, TipsDialog::kBackId);
    // Notes page 1 without pressing anything, so the caption's OK queued next is the only way out.
    noteAndPress(&pages, 0);
    session.whenWaiting([&] { EXPECT_TRUE(tapCaptionOk()); });
    EXPECT_EQ(run(dialog, 0, false), IDOK);
    ASSERT_EQ(pages.size(), 9u);
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        // Note 4 is taken on page 5, the first sight of the last page; notes 5 to 8 are taken on
        // pages 4 down to 1, and Close and OK must stay available there too.
        const bool seenLast = k >= 4;
        EXPECT_EQ(pages[k].close, seenLast);
        EXPECT_EQ(pages[k].captionOk, seenLast);
    }
    EXPECT_EQ(pages.back().caption, pageCaption(1));
}

// A single page with the 36-pixel tools picture is enough to check the layout.
TEST_F(TipsDialogTest, TheTextStartsTwelvePixelsBelowThePictureAndReachesTheButtons) {
    TipsDialog dialog;
    addTips(dialog, 1);
    RECT text{};
    RECT picture{};
    RECT close{};
    bool pictureVisible = false;
    session.whenWaiting([&] {
        text = controlBox(TipsDialog::kTextId);
        close = controlBox(TipsDialog::kCloseId);
        picture = controlBox(TipsDialog::kPictureId);
        pictureVisible = IsWindowVisible(session.dialogControl(TipsDialog::kPictureId));
        session.click(TipsDialog::kCloseId);
    });
    run(dialog);
    EXPECT_TRUE(pictureVisible);
    EXPECT_EQ(picture.bottom - picture.top, 36);
    EXPECT_EQ(text.left, 5);
    // 48 is the picture's height of 36 plus the 12-pixel gap in the test's name.
    EXPECT_EQ(text.top, 48);
    EXPECT_EQ(text.right - text.left, 210);
    // 138 pixels high, so the text ends at 186, which must not pass the top of Close.
    EXPECT_EQ(text.bottom - text.top, 138);
    EXPECT_LE(text.bottom, close.top) << "the text ends above the buttons";
}

TEST_F(TipsDialogTest, WhatAPageMissesIsStoodInFor) {
    struct Case {
        const char* what;
        uint16_t bitmap;
        uint16_t text;
        uint16_t caption;
        bool pictureShown;
        std::u16string shownText;
        std::u16string shownCaption;
    };
    // A picture id of 0 hides the picture control, while a missing picture leaves it visible; a
    // missing or empty text shows a single space; a missing caption format falls back to the
    // "Quick Introduction" caption, still with the page count.
    const Case cases[] = {
        {"no picture", 0, kWelcomeText, kCaptionFormat, false, u"", pageCaption(1, 1)},
        {"a missing picture", kMissing, kWelcomeText, kCaptionFormat, true, u"", pageCaption(1, 1)},
        {"a missing text", kToolsPicture, kMissing, kCaptionFormat, true, u" ", pageCaption(1, 1)},
        {"an empty text", kToolsPicture, testres::kEmpty, kCaptionFormat, true, u" ", pageCaption(1, 1)},
        {"a missing caption", kToolsPicture, testres::kHello, kMissing, true, u"Hello",
         u"Quick Introduction 1/1"},
    };
    // Loads the kStandInBitmapId picture only to learn its size, and frees it at once.
    HBITMAP standIn = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TipsDialog::kStandInBitmapId));
    ASSERT_NE(standIn, nullptr);
    BITMAP standInSize{};
    GetObjectW(standIn, sizeof standInSize, &standInSize);
    DeleteObject(standIn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TipsDialog dialog;
        dialog.addPage(c.bitmap, c.text, c.caption);
        bool pictureShown = false;
        RECT picture{};
        RECT text{};
        std::u16string shownText;
        std::u16string shownCaption;
        session.whenWaiting([&] {
            pictureShown = IsWindowVisible(session.dialogControl(TipsDialog::kPictureId));
            picture = controlBox(TipsDialog::kPictureId);
            text = controlBox(TipsDialog::kTextId);
            shownText = session.controlText(TipsDialog::kTextId);
            shownCaption = caption();
            session.click(TipsDialog::kCloseId);
        });
        EXPECT_EQ(run(dialog), 1);
        EXPECT_EQ(pictureShown, c.pictureShown);
        // An empty expected text means the text is not compared in that case.
        if (!c.shownText.empty()) {
            EXPECT_EQ(shownText, c.shownText);
        }
        EXPECT_EQ(shownCaption, c.shownCaption);
        // For both id 0 and kMissing, the picture control is sized to the kStandInBitmapId
        // picture, even though id 0 hides the control.
        if (c.bitmap == kMissing || c.bitmap == 0) {
            // The stand-in is what the control holds, and the text starts below it.
            EXPECT_EQ(picture.right - picture.left, standInSize.bmWidth);
            // The same 12-pixel gap below the picture as in the layout test.
            EXPECT_EQ(text.top, standInSize.bmHeight + 12);
        }
    }
}

// testres::kLong names a format longer than the caption buffer of kCaptionUnits units.
TEST_F(TipsDialogTest, ACaptionFormatLongerThanItsBufferIsCut) {
    TipsDialog dialog;
    dialog.addPage(kToolsPicture, kWelcomeText, testres::kLong);
    std::u16string shown;
    session.whenWaiting([&] {
        shown = caption();
        session.click(TipsDialog::kCloseId);
    });
    EXPECT_EQ(run(dialog), 1);
    // Only kCaptionUnits - 1 units survive, the last unit of the buffer being left for the
    // terminator.
    EXPECT_EQ(shown, testres::longText().substr(0, TipsDialog::kCaptionUnits - 1));
}

TEST_F(TipsDialogTest, AStartPageOutsideThePagesAnswersTwoAndShowsNothing) {
    // Queued once, outside the loop; if any case showed the dialog, this would run and set waited.
    bool waited = false;
    session.whenWaiting([&] {
        waited = true;
        session.click(TipsDialog::kCloseId);
    });
    struct Case {
        int pages;
        int32_t start;
    };
    // Covers a start below zero, one equal to the page count, one far beyond it, and any start
    // with no pages at all.
    for (Case c : {Case{5, -1}, Case{5, 5}, Case{5, 100}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, start " << c.start);
        TipsDialog dialog;
        addTips(dialog, c.pages);
        EXPECT_EQ(run(dialog, c.start), TipsDialog::kNoSuchPage);
        // The dialog window is never created, which is also why the queued action never runs.
        EXPECT_EQ(dialog.handle(), nullptr);
    }
    EXPECT_FALSE(waited);
}

TEST_F(TipsDialogTest, AStartPageInTheMiddleIsShownFirst) {
    TipsDialog dialog;
    addTips(dialog);
    std::vector<Shown> pages;
    noteAndPress(&pages, TipsDialog::kCloseId);
    // Start 2 is zero-based, so the first page shown is page 3 of 5, where both Back and Next are
    // enabled.
    EXPECT_EQ(run(dialog, 2), 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].caption, pageCaption(3));
    EXPECT_TRUE(pages[0].back);
    EXPECT_TRUE(pages[0].next);
}

// The troubleshooter has no default of its own: only the push button the keys focus is drawn as one,
// and Enter presses it, to the last page, where Next hands the focus and the frame on to Close.
TEST_F(TipsDialogTest, ByKeysTheFocusedButtonIsDrawnAsTheDefaultAndEnterPagesOnToTheEndAndCloses) {
    TipsDialog dialog;
    addTips(dialog);
    // The same order is used for styledAsDefault and framedAsDefault, so each note lists its
    // matching ids in this order.
    const std::vector<int> buttons = {TipsDialog::kCloseId, TipsDialog::kBackId, TipsDialog::kNextId};
    std::vector<std::u16string> captions;
    std::vector<std::vector<int>> styled, framed;
    auto noteAndPress = [&](UINT key, WCHAR ch) {
        session.whenWaiting([&, key, ch] {
            captions.push_back(caption());
            styled.push_back(testsupport::styledAsDefault(session, buttons));
            framed.push_back(testsupport::framedAsDefault(session, buttons));
            // The third note is taken on page 1 after both Tabs, with Next focused; that is the
            // moment the picture is saved.
            if (captions.size() == 3) {
                EXPECT_TRUE(savePicture("troubleshooter-default-on-next.png"));
            }
            session.key(key, ch);
        });
    };
    noteAndPress(VK_TAB, u'\t');
    noteAndPress(VK_TAB, u'\t');
    for (int k = 0; k < kTipsCount; ++k)
        noteAndPress(VK_RETURN, u'\r');
    EXPECT_EQ(run(dialog), 1);
    const int close = TipsDialog::kCloseId, next = TipsDialog::kNextId;
    // Nothing is drawn as the default before the first Tab, which focuses Close, and the second
    // Tab focuses Next. Four Enters on Next reach page 5, where Next is disabled and Close takes
    // over, and the fifth Enter presses Close, so the run ends with 1.
    EXPECT_EQ(styled, (std::vector<std::vector<int>>{{}, {close}, {next}, {next}, {next}, {next}, {close}}));
    EXPECT_EQ(framed, styled);
    EXPECT_EQ(captions,
              (std::vector<std::u16string>{pageCaption(1), pageCaption(1), pageCaption(1), pageCaption(2),
                                           pageCaption(3), pageCaption(4), pageCaption(5)}));
}

} // namespace
