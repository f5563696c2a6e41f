// The Options dialog and the Engineering Menu behind its cherry: which settings they show, what OK
// keeps and Cancel drops, the dot sound that follows the sound effects, the restart note, help, the
// two dialogs nested over their owners, and the default frame that shows what Enter presses.

#include "GameDialogTest.h"

#include "data/Settings.h"
#include "dialogs/OptionsDialog.h"
#include "process/HelpViewer.h"
#include "process/ProcessRecorder.h"
#include "support/DefaultLook.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Options = OptionsDialog;

// The text control of a message box.
constexpr int kBoxTextId = 0xFFFF;
// Stands for no speed button checked, or no choice to make.
constexpr int kNoButton = 0;
// The four speed buttons; the cases map them to stored speeds 1200, 1000, 800 and 650.
constexpr int kSpeedIds[] = {Options::kCrawlId, Options::kWalkId, Options::kRunId, Options::kSprintId};

class OptionsDialogTest : public GameDialogTest {
protected:
    // Runs the Options dialog over main on the shared settings; with engineering set, it opens as
    // the Engineering Menu, as the caption OK and switch tests use it.
    int run(bool engineering = false) {
        OptionsDialog dialog;
        return dialog.run(GetModuleHandleW(nullptr), main, &settings, engineering);
    }

    // The speed button that reads checked, kNoButton for none; -1 when more than one does.
    int checkedSpeed() const {
        int found = kNoButton;
        for (int id : kSpeedIds) {
            if (!session.isChecked(id))
                continue;
            if (found != kNoButton)
                return -1;
            found = id;
        }
        return found;
    }

    // Notes the message box that is open (its caption and text) and presses OK on it.
    void answerBox() {
        // Queues a step for the next wait that records the open box as "caption|text" and presses
        // its OK, so each expected box needs its own call.
        session.whenWaiting([this] {
            boxes.push_back(caption() + u"|" + session.controlText(kBoxTextId));
            EXPECT_TRUE(session.click(IDOK));
        });
    }

    // Set by each test before run and read back after it; the dialog works on this object.
    Settings settings;
    // The "caption|text" of each message box answered through answerBox, in order.
    std::vector<std::u16string> boxes;
};

TEST_F(OptionsDialogTest, ShowsTheStoredSpeedAndOkStoresTheChosenOne) {
    struct Case {
        int32_t stored;
        int shown;  // kNoButton: none of the four
        int chosen; // kNoButton: no choice made
        int32_t kept;
    };
    // Stored 900 matches no button and, with no choice, OK stores 1000: the value kept with no
    // button checked. Stored 1200 with no choice keeps 1200 because Crawl reads checked.
    const Case cases[] = {
        {800, Options::kRunId, Options::kCrawlId, 1200}, {900, kNoButton, kNoButton, 1000},
        {1200, Options::kCrawlId, kNoButton, 1200},      {650, Options::kSprintId, Options::kWalkId, 1000},
        {1000, Options::kWalkId, Options::kRunId, 800},  {1000, Options::kWalkId, Options::kSprintId, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", chosen " << c.chosen);
        settings.m_eSpeed = c.stored;
        int shown = -2;
        int afterChoice = -2;
        // The first wait notes the checked button before any click, the second after the choice.
        session.whenWaiting([&] {
            shown = checkedSpeed();
            if (c.chosen != kNoButton)
                session.click(c.chosen);
        });
        session.whenWaiting([&] {
            afterChoice = checkedSpeed();
            session.click(IDOK);
        });
        EXPECT_EQ(run(), IDOK);
        EXPECT_EQ(shown, c.shown);
        // A click checks only its own button, so exactly one reads checked afterwards.
        EXPECT_EQ(afterChoice, c.chosen == kNoButton ? c.shown : c.chosen)
            << "one button of the group at a time";
        EXPECT_EQ(settings.m_eSpeed, c.kept);
    }
}

TEST_F(OptionsDialogTest, CancelAndTheCloseBoxKeepNothing) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        settings.m_eSpeed = 900;
        settings.soundEffects = 1;
        settings.m_iSoundDot = 0;
        // Speed and sound effects both change before the dialog is left, so anything kept would
        // show.
        session.whenWaiting([&] {
            session.click(Options::kCrawlId);
            session.click(Options::kSoundEffectsId);
            if (closeBox)
                EXPECT_TRUE(tapCloseBox());
            else
                session.click(IDCANCEL);
        });
        EXPECT_EQ(run(), IDCANCEL);
        EXPECT_EQ(settings.m_eSpeed, 900);
        EXPECT_EQ(settings.soundEffects, 1);
        EXPECT_EQ(settings.m_iSoundDot, 0);
    }
}

TEST_F(OptionsDialogTest, SoundAtEachDotIsOfferedOnlyWhileSoundEffectsAreOn) {
    for (uint8_t effects : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int(effects));
        settings.soundEffects = effects;
        settings.m_iSoundDot = 1;
        std::vector<bool> offered;
        // Records whether the dot sound checkbox takes input at each of the three waits.
        auto note = [&] { offered.push_back(IsWindowEnabled(session.dialogControl(Options::kSoundDotId))); };
        session.whenWaiting([&] {
            note();
            session.click(Options::kSoundEffectsId);
        });
        session.whenWaiting([&] {
            note();
            session.click(Options::kSoundEffectsId);
        });
        session.whenWaiting([&] {
            note();
            session.click(IDOK);
        });
        EXPECT_EQ(run(), IDOK);
        const bool on = effects != 0;
        // The checkbox follows sound effects through two toggles, on to off and back, or the
        // reverse.
        EXPECT_EQ(offered, (std::vector<bool>{on, !on, on}));
        EXPECT_EQ(settings.soundEffects, effects) << "two clicks give the stored state back";
        EXPECT_EQ(settings.m_iSoundDot, 1) << "greyed, the dot sound keeps its check";
    }
    // Toggling sound effects opens no restart note; only the dot sound does.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionsDialogTest, EveryClickOnSoundAtEachDotSaysThatARestartIsNeeded) {
    settings.m_iSoundDot = 1;
    std::vector<bool> checks;
    // Each dot click opens a note box, so an answerBox step follows each click before the dialog
    // takes input again.
    session.whenWaiting([&] { session.click(Options::kSoundDotId); });
    answerBox();
    session.whenWaiting([&] {
        checks.push_back(session.isChecked(Options::kSoundDotId));
        session.click(Options::kSoundDotId);
    });
    answerBox();
    session.whenWaiting([&] {
        checks.push_back(session.isChecked(Options::kSoundDotId));
        session.click(Options::kSoundDotId);
    });
    answerBox();
    session.whenWaiting([&] { session.click(IDOK); });
    EXPECT_EQ(run(), IDOK);
    const std::u16string note =
        u"Note|The sound output was changed. You need to restart program in order to apply changes.";
    EXPECT_EQ(boxes, (std::vector<std::u16string>{note, note, note}));
    // Checked at the start, the box reads off after the first click and on after the second; the
    // third leaves it off, which OK stores as 0.
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    EXPECT_EQ(settings.m_iSoundDot, 0);
}

TEST_F(OptionsDialogTest, OnlyATapOnTheCherryOpensTheEngineeringMenu) {
    struct Case {
        POINT tap;
        bool opens;
    };
    // A tap opens the menu only inside x 7 to 23 and y 16 to 32 of the client area; x 6 and 24, y
    // 15 and 33 lie just outside.
    const Case cases[] = {{{10, 20}, true}, {{30, 20}, false}, {{7, 16}, true},   {{23, 32}, true},
                          {{6, 20}, false}, {{24, 20}, false}, {{10, 15}, false}, {{10, 33}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap " << c.tap.x << ", " << c.tap.y);
        std::u16string over;
        session.whenWaiting([&] { tapInDialog(c.tap.x, c.tap.y); });
        session.whenWaiting([&] {
            over = caption();
            session.click(IDCANCEL);
        });
        // The menu was cancelled by the step before, so this third step cancels the Options under
        // it.
        if (c.opens)
            session.whenWaiting([&] { session.click(IDCANCEL); });
        EXPECT_EQ(run(), IDCANCEL);
        // The caption seen at the second wait tells which dialog was on top.
        EXPECT_EQ(over, c.opens ? u"Engineering Menu" : u"Options");
    }
}

TEST_F(OptionsDialogTest, EachDialogDisablesItsOwnerWhileItRunsAndStaysOpenAfterTheEngineeringMenu) {
    HWND options = nullptr;
    bool mainEnabledUnderOptions = true;
    bool optionsEnabledUnderEngineering = true;
    HWND engineeringOwner = nullptr;
    HWND afterEngineering = nullptr;
    session.whenWaiting([&] {
        options = session.topDialog();
        mainEnabledUnderOptions = IsWindowEnabled(main);
        EXPECT_TRUE(savePicture("dialog-options.png"));
        // The cherry tap opens the Engineering Menu owned by the Options dialog.
        tapInDialog(10, 20);
    });
    session.whenWaiting([&] {
        optionsEnabledUnderEngineering = IsWindowEnabled(options);
        engineeringOwner = GetParent(session.topDialog());
        EXPECT_TRUE(savePicture("dialog-engineering.png"));
        session.click(IDOK);
    });
    // After the menu's OK the Options dialog is on top again, not closed with it.
    session.whenWaiting([&] {
        afterEngineering = session.topDialog();
        session.click(IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(mainEnabledUnderOptions);
    EXPECT_FALSE(optionsEnabledUnderEngineering);
    EXPECT_EQ(engineeringOwner, options);
    EXPECT_EQ(afterEngineering, options);
    // Main is enabled again once the Options dialog has ended.
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(OptionsDialogTest, WhatTheEngineeringMenuKeepsStaysWhenTheOptionsAreCancelled) {
    settings.m_iImmortal = 0;
    settings.m_eSpeed = 800;
    session.whenWaiting([&] {
        session.click(Options::kCrawlId);
        tapInDialog(10, 20);
    });
    session.whenWaiting([&] {
        session.click(Options::kImmortalId);
        session.click(IDOK);
    });
    session.whenWaiting([&] { session.click(IDCANCEL); });
    EXPECT_EQ(run(), IDCANCEL);
    // The menu's OK writes into the settings at once, so cancelling the Options afterwards does
    // not undo it.
    EXPECT_EQ(settings.m_iImmortal, 1);
    // The Crawl click made before the menu is still dropped by Cancel, so 800 stays.
    EXPECT_EQ(settings.m_eSpeed, 800);
}

// Each switch of the Engineering Menu and the setting it shows and keeps.
struct SwitchCase {
    // One Engineering Menu switch: its label, control id, and how to read and write its setting as
    // an int.
    const char* name;
    int id;
    std::function<int(const Settings&)> read;
    std::function<void(Settings&, int)> write;
};

// Builds read and write from a member pointer, so fields of any integer type fit; write casts the
// int to the field's type.
template <typename Field, typename Owner>
SwitchCase switchCase(const char* name, int id, Field Owner::*field) {
    return SwitchCase{name, id, [field](const Settings& s) { return int(s.*field); },
                      [field](Settings& s, int v) { s.*field = static_cast<Field>(v); }};
}

// Built once on first call; the seven switches and their fields.
const std::vector<SwitchCase>& engineeringSwitches() {
    static const std::vector<SwitchCase> switches = {
        switchCase("Mouse control", Options::kMouseId, &Settings::m_iMouse),
        switchCase("Confirmations", Options::kConfirmationsId, &Settings::confirmations),
        switchCase("Observation", Options::kObserverId, &Settings::m_iObserver),
        switchCase("Immortality", Options::kImmortalId, &Settings::m_iImmortal),
        switchCase("Show FPS", Options::kShowFpsId, &Settings::iShowFPS),
        switchCase("Show advert as about", Options::kGamePassId, &Settings::m_iGamePass),
        switchCase("Cache Buttons", Options::kCacheKeyId, &Settings::m_iCacheKey),
    };
    return switches;
}

TEST_F(OptionsDialogTest, EachEngineeringSwitchShowsItsOwnSettingAndOkStoresItAsZeroOrOne) {
    const std::vector<SwitchCase>& switches = engineeringSwitches();
    for (size_t on = 0; on < switches.size(); ++on) {
        SCOPED_TRACE(switches[on].name);
        // Only this switch is on, and with a value other than 1, which still reads as on.
        for (size_t k = 0; k < switches.size(); ++k)
            switches[k].write(settings, k == on ? 7 : 0);
        std::vector<bool> shown;
        session.whenWaiting([&] {
            for (const SwitchCase& s : switches)
                shown.push_back(session.isChecked(s.id));
            for (const SwitchCase& s : switches)
                session.click(s.id);
            session.click(IDOK);
        });
        EXPECT_EQ(run(true), IDOK);
        for (size_t k = 0; k < switches.size(); ++k) {
            EXPECT_EQ(shown[k], k == on) << switches[k].name;
            // The switch stored as 7 comes back as 0 and the others as 1, so OK stores only 0 or
            // 1.
            EXPECT_EQ(switches[k].read(settings), k == on ? 0 : 1) << switches[k].name << " after OK";
        }
    }
}

TEST_F(OptionsDialogTest, OkWithoutChangesKeepsEverySettingAndNeitherDialogTouchesTheRest) {
    settings.m_eSpeed = 650;
    settings.soundEffects = 1;
    settings.m_iSoundDot = 0;
    settings.restoreState = 0;
    settings.launchCount = 9;
    settings.displayMode = 62200;
    settings.m_iMouse = 0;
    settings.m_iImmortal = 1;
    const Settings before = settings;
    // Compares the full record bytes from toRecord, and the fields listed one by one, with the
    // copy taken before the runs.
    auto same = [&] {
        BYTE now[SettingsData::kRecordSize];
        BYTE then[SettingsData::kRecordSize];
        settings.toRecord(now);
        before.toRecord(then);
        return std::equal(now, now + sizeof now, then) && settings.m_eSpeed == before.m_eSpeed &&
               settings.m_iSoundDot == before.m_iSoundDot && settings.m_iCacheKey == before.m_iCacheKey &&
               settings.iShowFPS == before.iShowFPS && settings.m_iObserver == before.m_iObserver &&
               settings.m_iImmortal == before.m_iImmortal && settings.m_iGamePass == before.m_iGamePass &&
               settings.m_iMouse == before.m_iMouse && settings.iBuildNum == before.iBuildNum;
    };
    // Both dialogs run on the same settings, so the second run also must leave what the first left
    // untouched.
    for (bool engineering : {false, true}) {
        SCOPED_TRACE(engineering ? "Engineering Menu" : "Options");
        session.whenWaiting([&] { session.click(IDOK); });
        EXPECT_EQ(run(engineering), IDOK);
        EXPECT_TRUE(same());
    }
}

TEST_F(OptionsDialogTest, HelpOpensTheOptionsPlaceOfTheHelpFileAndTheDialogStays) {
    std::vector<std::vector<std::string>> started;
    // Records the arguments of each process the dialog starts, instead of starting it.
    platform::setProcessRecorder(
        [&](const std::vector<std::string>& arguments) { started.push_back(arguments); });
    HWND before = nullptr;
    HWND after = nullptr;
    settings.m_eSpeed = 1000;
    session.whenWaiting([&] {
        before = session.topDialog();
        session.click(Options::kCrawlId);
        session.click(Options::kHelpId);
    });
    session.whenWaiting([&] {
        after = session.topDialog();
        session.click(IDOK);
    });
    const int result = run();
    // Cleared right after the run, before any check can fail and end the test.
    platform::setProcessRecorder({});
    EXPECT_EQ(result, IDOK);
    // Help opens the help file in the program's directory at its options anchor, through xdg-open.
    const std::string url = "file://" + platform::programDirectory() + "/nomlet2.htm#options";
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
    EXPECT_NE(before, nullptr);
    EXPECT_EQ(after, before);
    // The Crawl choice made before Help survives and is stored by the later OK.
    EXPECT_EQ(settings.m_eSpeed, 1200) << "the choice made before help is still there";
}

TEST_F(OptionsDialogTest, TheCaptionOkStoresLikeTheOkButton) {
    for (bool engineering : {false, true}) {
        SCOPED_TRACE(engineering ? "Engineering Menu" : "Options");
        settings.m_eSpeed = 1000;
        settings.m_iObserver = 0;
        session.whenWaiting([&] {
            // Options clicks Crawl, the menu clicks Observation; the caption OK must store either.
            session.click(engineering ? Options::kObserverId : Options::kCrawlId);
            EXPECT_TRUE(tapCaptionOk());
        });
        EXPECT_EQ(run(engineering), IDOK);
        EXPECT_EQ(settings.m_eSpeed, engineering ? 1000 : 1200);
        EXPECT_EQ(settings.m_iObserver, engineering ? 1 : 0);
    }
}

// The frame of the default shows what Enter presses: the push button the keys put the focus on, else OK.
TEST_F(OptionsDialogTest, ByKeysTheDefaultFrameGoesWithTheFocusedPushButtonAndEnterPressesTheOneDrawn) {
    struct Case {
        const char* name;
        bool engineering;
        // Tab presses from the dialog's starting focus before Enter.
        int tabs;  // from the start
        int focus; // after them
        int drawn;
        int result;
        const char* picture;
    };
    // In tab order OK, Cancel, Help and the speed at its choice; in the Engineering Menu OK, Cancel
    // and the switches.
    const Case cases[] = {
        {"Tab to OK", false, 1, IDOK, IDOK, IDOK, nullptr},
        {"Tab on to Cancel: OK plain", false, 2, IDCANCEL, IDCANCEL, IDCANCEL,
         "options-default-on-cancel.png"},
        {"Help, which leaves the dialog open", false, 3, Options::kHelpId, Options::kHelpId, IDCANCEL,
         nullptr},
        {"on to the speed: OK again", false, 4, Options::kWalkId, IDOK, IDOK,
         "options-default-back-on-ok.png"},
        {"Cancel of the Engineering Menu", true, 2, IDCANCEL, IDCANCEL, IDCANCEL,
         "engineering-default-on-cancel.png"},
        {"its first switch: OK again", true, 3, Options::kMouseId, IDOK, IDOK, nullptr},
    };
    // The push buttons checked for the default style and the default frame; each case expects
    // exactly one of them.
    const std::vector<int> buttons = {IDOK, IDCANCEL, Options::kHelpId};
    int helpOpened = 0;
    // Counts help launches, which must occur only when Enter presses Help.
    platform::setProcessRecorder([&](const std::vector<std::string>&) { ++helpOpened; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.m_eSpeed = 1000;
        helpOpened = 0;
        int focus = 0;
        std::vector<int> styled, framed;
        session.whenWaiting([&] {
            for (int k = 0; k < c.tabs; ++k)
                session.key(VK_TAB, u'\t');
        });
        session.whenWaiting([&] {
            // The control id of the focused window, taken from GWL_ID.
            focus = GetWindowLongW(GetFocus(), GWL_ID);
            // The ids among the buttons that carry the default style and those drawn with the
            // default frame; both must name only the button Enter presses.
            styled = testsupport::styledAsDefault(session, buttons);
            framed = testsupport::framedAsDefault(session, buttons);
            if (c.picture) {
                EXPECT_TRUE(savePicture(c.picture));
            }
            session.key(VK_RETURN, u'\r');
        });
        // Enter on Help leaves the dialog open, so Escape ends it with IDCANCEL.
        if (c.drawn == Options::kHelpId)
            session.whenWaiting([&] { session.key(VK_ESCAPE); });
        EXPECT_EQ(run(c.engineering), c.result);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(styled, std::vector<int>{c.drawn});
        EXPECT_EQ(framed, styled);
        EXPECT_EQ(helpOpened, c.drawn == Options::kHelpId ? 1 : 0);
    }
    platform::setProcessRecorder({});
}

// Taps give Help and the speed the focus, but before any key the frame stays on OK, which Enter presses.
TEST_F(OptionsDialogTest, TappedOnlyTheOptionsKeepTheDefaultFrameOnOk) {
    // Swallows the launch that the Help tap starts.
    platform::setProcessRecorder([](const std::vector<std::string>&) {});
    settings.m_eSpeed = 1000;
    const std::vector<int> buttons = {IDOK, IDCANCEL, Options::kHelpId};
    std::vector<std::vector<int>> styled, framed;
    int focus = 0;
    auto note = [&] {
        styled.push_back(testsupport::styledAsDefault(session, buttons));
        framed.push_back(testsupport::framedAsDefault(session, buttons));
    };
    // A tap on Help gives it the focus and opens help, yet the dialog stays open.
    session.whenWaiting([&] { session.click(Options::kHelpId); });
    session.whenWaiting([&] {
        focus = GetWindowLongW(GetFocus(), GWL_ID);
        note();
        // Tapping a speed moves the focus again, still by tap alone.
        session.click(Options::kCrawlId);
    });
    session.whenWaiting([&] {
        note();
        EXPECT_TRUE(savePicture("options-default-after-taps.png"));
        session.key(VK_RETURN, u'\r');
    });
    EXPECT_EQ(run(), IDOK);
    platform::setProcessRecorder({});
    EXPECT_EQ(focus, Options::kHelpId) << "the tap gave Help the focus";
    // Both notes find only OK styled, after the Help tap and after the speed tap.
    EXPECT_EQ(styled, (std::vector<std::vector<int>>{{IDOK}, {IDOK}}));
    EXPECT_EQ(framed, styled);
    // Enter pressed OK, which stored Crawl's 1200.
    EXPECT_EQ(settings.m_eSpeed, 1200) << "Enter pressed OK, which kept the speed tapped";
}

} // namespace
