/*
 * Runs every dialog and message box window. A record of the dialog procedure, font and default
 * button id lives in a map keyed by the window from WM_NCCREATE until WM_NCDESTROY, filled from
 * the DialogSetup passed at creation. The window procedure offers each message to that dialog
 * procedure and falls back to the dialog's default handling only when it answers FALSE. The same
 * map answers isDialogWindow, the default id and the font, and a shared list of modal runs ties a
 * dialog to the run that shows it.
 */
#include "DialogWindow.h"

#include "DefaultButton.h"
#include "DialogNavigation.h"
#include "DialogScroll.h"
#include "controls/ControlLook.h"
#include "window/WindowManager.h"

#include <unordered_map>

namespace platform {
namespace {

// One record per live dialog window; defaultId starts at 0 because attach copies only the
// procedure and the font.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    WORD defaultId = 0; // 0: no default push button
};

std::unordered_map<HWND, DialogState>& dialogStates() {
    static std::unordered_map<HWND, DialogState> all;
    return all;
}

DialogState* stateOf(HWND hwnd) {
    auto found = dialogStates().find(hwnd);
    return found == dialogStates().end() ? nullptr : &found->second;
}

// A window created without a DialogSetup gets no record, so its messages skip the dialog
// procedure. Linking the run here, during WM_NCCREATE, lets modalRunOf find the run for every
// later creation message, WM_INITDIALOG included.
void attach(HWND hwnd, LPARAM createParam) {
    auto* record = reinterpret_cast<const CREATESTRUCTW*>(createParam);
    auto* setup = record ? static_cast<const DialogSetup*>(record->lpCreateParams) : nullptr;
    if (!setup)
        return;
    dialogStates()[hwnd] = DialogState{setup->proc, setup->font};
    if (setup->run)
        setup->run->dialog = hwnd;
}

LRESULT defaultHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        if (Window* window = windowManager().get(hwnd))
            fillSolid(reinterpret_cast<HDC>(wParam), window->clientRect(), kFaceColour);
        return 1;
    case WM_NEXTDLGCTL:
        nextDialogControl(hwnd, wParam, lParam);
        return 0;
    case WM_CLOSE:
        // Posted rather than handled in place, so closing goes through the procedure's WM_COMMAND
        // handling like a Cancel click; the handle is null when there is no IDCANCEL control.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(dialogFontOf(hwnd));
    case DM_GETDEFID: {
        const DialogState* state = stateOf(hwnd);
        const WORD id = state ? state->defaultId : 0;
        // DC_HASDEFID in the high word is what dialogDefaultId tests; for example, id 1 answers
        // MAKELONG(1, DC_HASDEFID).
        return id ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        setDialogDefaultId(hwnd, LOWORD(wParam));
        showDefaultButton(hwnd);
        return TRUE;
    case WM_MOUSEWHEEL:
        scrollByWheel(hwnd, wParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Every message reaches the dialog procedure first, even those before WM_INITDIALOG. Creation never
// fails for the procedure's answer, and a message it took answers 0 (its own value for
// WM_INITDIALOG).
LRESULT CALLBACK dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record must exist before the procedure is asked, so that the procedure sees WM_NCCREATE
    // too.
    if (message == WM_NCCREATE)
        attach(hwnd, lParam);
    DialogState* state = stateOf(hwnd);
    DLGPROC proc = state ? state->proc : nullptr;
    INT_PTR taken = proc ? proc(hwnd, message, wParam, lParam) : FALSE;
    // The procedure's answer to WM_NCCREATE is ignored, so it cannot stop creation.
    if (message == WM_NCCREATE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Erased only after the procedure has seen WM_NCDESTROY; from here on isDialogWindow answers
    // false.
    if (message == WM_NCDESTROY) {
        dialogStates().erase(hwnd);
        return 0;
    }
    if (taken)
        return message == WM_INITDIALOG ? taken : 0;
    // A window the window manager no longer knows gets no default handling.
    if (!windowManager().get(hwnd))
        return 0;
    return defaultHandling(hwnd, message, wParam, lParam);
}

} // namespace

void registerDialogClass() {
    ClassRegistry& classes = windowManager().classes();
    // Repeated calls are harmless: the class is added only once.
    if (classes.find(kDialogClassName))
        return;
    WNDCLASSW fields{};
    fields.lpfnWndProc = dialogWindowProc;
    fields.lpszClassName = kDialogClassName;
    classes.addSystem(fields);
}

bool isDialogWindow(HWND hwnd) {
    return stateOf(hwnd) != nullptr;
}

void setDialogDefaultId(HWND dialog, WORD id) {
    if (DialogState* state = stateOf(dialog))
        state->defaultId = id;
}

std::optional<int> dialogDefaultId(HWND dialog) {
    const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) != DC_HASDEFID)
        return std::nullopt;
    return LOWORD(answer);
}

HFONT dialogFontOf(HWND dialog) {
    DialogState* state = stateOf(dialog);
    return state && state->font ? state->font : defaultDialogFont();
}

std::vector<ModalRun*>& modalRuns() {
    static std::vector<ModalRun*> runs;
    return runs;
}

ModalRun* modalRunOf(HWND dialog) {
    // A null dialog matches no run, even though runs not yet linked to their window still hold
    // null.
    for (ModalRun* run : modalRuns())
        if (dialog && run->dialog == dialog)
            return run;
    return nullptr;
}

HWND topModalDialog() {
    auto& runs = modalRuns();
    // Searched from the innermost run outward, skipping runs whose dialog is not made yet or is
    // already gone.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (IsWindow((*it)->dialog))
            return (*it)->dialog;
    return nullptr;
}

} // namespace platform
