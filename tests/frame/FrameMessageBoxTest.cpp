// The frame's message boxes: the question before closing, and the promotion boxes that win over
// whatever the command's high word says.

#include "FrameTestSupport.h"

namespace {

using frametest::AppTest;
using frametest::Log;
using frametest::TestApp;

// The text control of a message box.
constexpr int kBoxTextId = 0xFFFF;

struct SeenBox {
    std::u16string caption;
    std::u16string text;
};

class FrameMessageBoxTest : public AppTest {
protected:
    // The next time the program waits (a box is open then), notes the box and presses button.
    void answerBox(int button) {
        session.whenWaiting([this, button] {
            HWND box = session.topDialog();
            if (!box)
                return;
            WCHAR caption[64] = {};
            GetWindowTextW(box, caption, 64);
            boxes.push_back(SeenBox{caption, session.controlText(kBoxTextId)});
            EXPECT_TRUE(session.click(button));
        });
    }

    std::vector<SeenBox> boxes;
};

TEST_F(FrameMessageBoxTest, ExitClosesAtOnceOrAfterTheQuestionAsTheAnswerSays) {
    struct Case {
        const char* what;
        uint8_t confirmations;
        int answer; // 0: no box expected
        bool windowStays;
    };
    const Case cases[] = {
        {"confirmations on, Cancel", 1, IDCANCEL, true},
        {"confirmations on, OK", 1, IDOK, false},
        {"confirmations off", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        settings.confirmations = c.confirmations;
        TestApp app(&log);
        start(app);
        if (c.answer)
            answerBox(c.answer);
        SendMessageW(app.handle(), WM_COMMAND, FrameWindow::kCommandExit, 0);
        ASSERT_TRUE(session.runUntilIdle());
        EXPECT_EQ(IsWindow(app.handle()) != FALSE, c.windowStays);
        ASSERT_EQ(boxes.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes[0].caption, u"Note");
            EXPECT_EQ(boxes[0].text, u"Do you want to exit now?");
        }
        EXPECT_EQ(frameProcDepth, 0);
        // The window's end posts the quit; it is taken here, before the next case's messages.
        DestroyWindow(app.handle());
        session.runUntilIdle();
    }
}

TEST_F(FrameMessageBoxTest, APromotionIdShowsItsBoxWhateverTheHighWordAndOtherCommandsGoToTheScreen) {
    TestApp app(&log);
    start(app);
    struct Case {
        WPARAM wParam;
        const char16_t* caption; // null: no box, the screen gets the command
    };
    const Case cases[] = {
        {MAKEWPARAM(62003, 0), u"Zorva Rally"},
        {MAKEWPARAM(62003, 1), u"Zorva Rally"},
        {MAKEWPARAM(62008, 1), u"Quillwhisk"},
        {MAKEWPARAM(AppScreen::kCommandChampions, 1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        boxes.clear();
        log.clear();
        if (c.caption)
            answerBox(IDOK);
        SendMessageW(app.handle(), WM_COMMAND, c.wParam, 0);
        ASSERT_TRUE(session.runUntilIdle());
        if (!c.caption) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(log, (Log{"Splash command " + std::to_string(c.wParam)}));
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text.rfind(c.caption, 0), 0u) << "the text of the same game";
        EXPECT_TRUE(log.empty()) << "the screen never hears of a promotion";
    }
    DestroyWindow(app.handle());
}

} // namespace
