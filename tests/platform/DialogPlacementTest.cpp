// Where dialogs and message boxes stand on screens with little room: inside the work area the taskbar
// leaves, never under the taskbar, so the caption's OK and close box can be tapped.

#include "DialogTestSupport.h"

#include "DeviceProfile.h"
#include "process/BuiltinModules.h"
#include "window/Window.h"

#include <ostream>

namespace {

// The module the menu-bar shell comes from; each case marks it absent or present before the shell
// starts, and the fixture marks it present again afterwards.
constexpr char16_t kShellModule[] = u"aygshell.dll";

// One screen a case runs on: a profile name that deviceProfileByName must know, and whether the
// shell module is there.
struct Screen {
    const char* device;
    bool menuBarShell;
};

// Lets googletest print a Screen in its messages, where it names the parameter of a failing case.
std::ostream& operator<<(std::ostream& out, const Screen& screen) {
    return out << screen.device << (screen.menuBarShell ? " with the menu-bar shell" : " without it");
}

class DialogPlacement : public DialogTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The profile and the module's absence are both set before startShell, so the shell and its
    // taskbar start on the screen under test.
    DialogPlacement() {
        platform::DeviceProfile profile;
        EXPECT_TRUE(platform::deviceProfileByName(GetParam().device, &profile));
        platform::setDeviceProfile(profile);
        platform::setBuiltinModuleAbsent(kShellModule, !GetParam().menuBarShell);
        taskBar = session.startShell();
    }
    // Puts back the default profile and the module, so tests run after this one start with neither
    // the screen nor the shell of this case.
    ~DialogPlacement() override {
        platform::setBuiltinModuleAbsent(kShellModule, false);
        platform::setDeviceProfile(platform::DeviceProfile{});
    }

    // The screen less the taskbar's strip, at the top or at the bottom.
    RECT workArea() const {
        const platform::DeviceProfile& screen = platform::deviceProfile();
        RECT work{0, 0, screen.width, screen.height};
        RECT bar{};
        GetWindowRect(taskBar, &bar);
        // A bar whose top is row 0 stands at the top and the work area starts under it; any other
        // bar is taken to be at the bottom. On a 240-row screen with the bar from row 214 down,
        // the work area is rows 0 to 214.
        if (bar.top == 0)
            work.top = bar.bottom;
        else
            work.bottom = bar.top;
        return work;
    }

    // Where the dialog or message box that opens next stands; it is closed again at once.
    RECT placeOfNext(std::function<void()> open) {
        RECT place{};
        // Registered before open() because open() stays in the dialog's modal loop; the callback
        // measures the dialog while it waits, and Escape ends the loop, so open() returns with
        // place filled in.
        session.whenWaiting([&] {
            GetWindowRect(session.topDialog(), &place);
            session.key(VK_ESCAPE);
        });
        open();
        return place;
    }

    void expectReachable(const RECT& place, const char* what) {
        SCOPED_TRACE(what);
        const RECT work = workArea();
        // The caption's bottom row is the top edge plus the frame and the caption's height; both
        // it and the top edge must lie in the work area for the caption's buttons to be tapped.
        const int captionBottom = place.top + platform::kDialogFrameWidth + platform::kCaptionHeight;
        EXPECT_GE(place.top, work.top) << "the caption lies under the taskbar";
        EXPECT_LE(captionBottom, work.bottom) << "the caption lies under the taskbar";
        EXPECT_GE(place.left, work.left);
        EXPECT_LE(place.bottom, work.bottom) << "a tall dialog scrolls inside the work area instead";
    }

    HWND taskBar = nullptr;
};

TEST_P(DialogPlacement, EveryGameDialogHasItsCaptionInsideTheWorkArea) {
    // Every check is measured against the taskbar, so a case without one stops here.
    ASSERT_NE(taskBar, nullptr);
    struct Dialog {
        int id;
        const char* name;
    };
    for (Dialog dialog : {Dialog{kTipsDialog, "troubleshooter"}, Dialog{kOptionsDialog, "options"},
                          Dialog{kEngineeringDialog, "engineering"}, Dialog{kChampionsDialog, "champions"},
                          Dialog{kNameDialog, "name"}})
        expectReachable(placeOfNext([&] { run(gameTemplate(dialog.id)); }), dialog.name);
}

TEST_P(DialogPlacement, AMessageBoxHasItsCaptionInsideTheWorkArea) {
    ASSERT_NE(taskBar, nullptr);
    const RECT place =
        placeOfNext([&] { MessageBoxW(main, u"Do you want to exit now?", u"Exit", MB_YESNO); });
    expectReachable(place, "message box");
    EXPECT_LE(place.bottom, workArea().bottom) << "a message box fits";
}

TEST_P(DialogPlacement, ADialogTallerThanTheWorkAreaStandsOverTheWholeOfIt) {
    ASSERT_NE(taskBar, nullptr);
    const RECT work = workArea();
    // The template is 400 dialog units tall, with OK at its very bottom, rows 380 to 394.
    TemplateWriter tall(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Tall", 100, 400);
    tall.control(u"BUTTON", IDOK, BS_PUSHBUTTON, RECT{10, 380, 60, 394}, u"OK");
    const RECT place = placeOfNext([&] { run(tall.get()); });
    // Both ends equal the work area's: the dialog neither reaches under the taskbar nor stops
    // short of it.
    EXPECT_EQ(place.top, work.top);
    EXPECT_EQ(place.bottom, work.bottom);
}

// Portrait runs only with the shell; the other two screens run both with and without it.
INSTANTIATE_TEST_SUITE_P(Screens, DialogPlacement,
                         ::testing::Values(Screen{"landscape", false}, Screen{"320x240", false},
                                           Screen{"320x240", true}, Screen{"landscape", true},
                                           Screen{"portrait", true}),
                         [](const auto& testCase) {
                             // googletest allows only letters, digits and underscores in these
                             // names, so the device is joined to words, as in 320x240WithoutIt,
                             // instead of the spaced printed form.
                             return std::string(testCase.param.device) +
                                    (testCase.param.menuBarShell ? "WithTheMenuBarShell" : "WithoutIt");
                         });

} // namespace
