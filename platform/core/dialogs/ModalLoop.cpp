/*
 * Runs one modal dialog. The run is recorded in the shared list, the owner's top-level window is
 * disabled, and the dialog is built, shown and given any scripted answer. A message loop then runs
 * until the run ends. The dialog is destroyed and the run forgotten however the run finishes.
 */
#include "ModalLoop.h"

#include "DialogBuilder.h"
#include "DialogNavigation.h"
#include "ScriptedAnswers.h"
#include "controls/FocusMark.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

constexpr INT_PTR kCannotMake = -1;

void runLoop(ModalRun& run) {
    MSG msg;
    // Stops when the run is marked ended or the dialog is destroyed by other means.
    while (!run.ended && IsWindow(run.dialog)) {
        GetMessageW(&msg, nullptr, 0, 0);
        if (msg.message == WM_QUIT) {
            // Posted again so that the enclosing loop stops as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // Dialog keys that are handled are neither translated nor dispatched.
        if (handleDialogKey(run.dialog, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Disables a top-level window for as long as it lives, unless it already was disabled.
class OwnerDisabled {
public:
    // An owner that is already disabled is left alone, so it stays disabled afterwards.
    explicit OwnerDisabled(HWND owner) : owner_(owner && IsWindowEnabled(owner) ? owner : nullptr) {
        if (owner_)
            EnableWindow(owner_, FALSE);
    }
    ~OwnerDisabled() {
        // The owner may have been destroyed during the run.
        if (owner_ && IsWindow(owner_))
            EnableWindow(owner_, TRUE);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND owner_;
};

} // namespace

INT_PTR runModalDialog(const DialogTemplate& dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
    HWND top = IsWindow(owner) ? windowManager().tree().rootOf(owner) : nullptr;
    ModalRun run;
    auto& runs = modalRuns();
    // Recorded before building, so the dialog can find its run during creation.
    runs.push_back(&run);
    INT_PTR result = kCannotMake;
    {
        OwnerDisabled disabled(top);
        DialogSetup setup{proc, templateFont(dialog), &run};
        HWND hwnd = buildDialog(dialog, instance, top, setup, initParam);
        if (hwnd) {
            // A run that ended while its dialog was being built is never shown.
            if (!run.ended) {
                ShowWindow(hwnd, SW_SHOW);
                answerIfScripted(hwnd);
                runLoop(run);
            }
            result = run.result;
        }
        // The owner is enabled again before the dialog goes, so the activation returns to it.
    }
    if (IsWindow(run.dialog))
        DestroyWindow(run.dialog);
    forgetFocusMarks(run.dialog);
    // The list points at this stack-local run, so the pointer must be removed before returning.
    runs.erase(std::find(runs.begin(), runs.end(), &run));
    return result;
}

} // namespace platform
