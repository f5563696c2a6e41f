// Every dialog of the game opens and waits for the player. The init message reaches onCommand with
// the focus control's handle in wParam; a handle never equals a command id, so no dialog ends at once.

#include "GameDialogTest.h"

#include "dialogs/ChampionsDialog.h"
#include "dialogs/NameDialog.h"

#include <functional>

namespace {

// The name prompt and champions templates, also opened here through the plain Dialog base.
constexpr int kNamePrompt = 62100;
constexpr int kChampions = 62101;

// One way to open a dialog: it gets the module and the parent window, and returns the dialog's
// result.
struct OpenCase {
    const char* what;
    std::function<int(HINSTANCE, HWND)> run;
};

// Names each parameter by its text in gtest's output.
void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << c.what;
}

class EveryDialogWaits : public GameDialogTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(EveryDialogWaits, DialogStaysOpenUntilThePlayerAnswers) {
    bool waited = false;
    session.whenWaiting([&] {
        // The dialog counts as waiting only if a top dialog exists and is visible at the first
        // wait.
        waited = session.topDialog() != nullptr && IsWindowVisible(session.topDialog());
        // Escape must end each dialog with IDCANCEL, so the test cannot pass on a dialog that
        // closed by itself.
        session.key(VK_ESCAPE);
    });
    EXPECT_EQ(GetParam().run(GetModuleHandleW(nullptr), main), IDCANCEL) << GetParam().what;
    EXPECT_TRUE(waited) << GetParam().what;
}

// A list filled by defaultChampionsList, so the champions dialog has entries to show.
ChampionsList defaultList() {
    ChampionsList list{};
    defaultChampionsList(&list);
    return list;
}

INSTANTIATE_TEST_SUITE_P(GameDialogs, EveryDialogWaits,
                         ::testing::Values(OpenCase{"the base on the name template",
                                                    [](HINSTANCE instance, HWND parent) {
                                                        Dialog dialog;
                                                        // The base Dialog on a template it has no own
                                                        // handling for must still wait and answer Escape
                                                        // with IDCANCEL.
                                                        return dialog.runModal(instance, kNamePrompt, parent);
                                                    }},
                                           OpenCase{"the base on the champions template",
                                                    [](HINSTANCE instance, HWND parent) {
                                                        Dialog dialog;
                                                        return dialog.runModal(instance, kChampions, parent);
                                                    }},
                                           OpenCase{"the name prompt",
                                                    [](HINSTANCE instance, HWND parent) {
                                                        // The buffer holds 10 units and askText gets the
                                                        // same size, with an initial text.
                                                        WCHAR name[10] = {};
                                                        return askText(instance, parent, name, 10, u"Name",
                                                                       u"Who?", u"Ann");
                                                    }},
                                           OpenCase{"the champions dialog",
                                                    [](HINSTANCE instance, HWND parent) {
                                                        ChampionsList list = defaultList();
                                                        ChampionsDialog dialog;
                                                        return dialog.run(instance, parent, &list);
                                                    }}));

} // namespace
