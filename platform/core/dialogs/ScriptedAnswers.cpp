/*
 * Keeps a queue of scripted answers and gives the oldest to a dialog by posting typed characters
 * and then a button click.
 */
#include "ScriptedAnswers.h"

#include "platform/dialogs.h"
#include "window/WindowManager.h"

namespace platform {

std::optional<ScriptedAnswer> ScriptedAnswers::take() {
    if (waiting_.empty())
        return std::nullopt;
    ScriptedAnswer answer = std::move(waiting_.front());
    waiting_.pop_front();
    return answer;
}

ScriptedAnswers& scriptedAnswers() {
    static ScriptedAnswers answers;
    return answers;
}

namespace {
// Posted, so the dialog procedure sees them from its own modal loop, in order.
void give(HWND dialog, const ScriptedAnswer& answer) {
    // Recorded first, so answerOpenDialog will not answer this dialog a second time.
    scriptedAnswers().setLastAnswered(dialog);
    HWND focus = GetFocus();
    if (!windowManager().tree().isWithin(focus, dialog))
        focus = dialog;
    for (char16_t ch : answer.text)
        PostMessageW(focus, WM_CHAR, ch, 1);
    // Posted after the characters, so the text is in place before the button acts.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer.button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, answer.button)));
}
} // namespace

void answerIfScripted(HWND dialog) {
    if (std::optional<ScriptedAnswer> answer = scriptedAnswers().take())
        give(dialog, *answer);
}

bool answerOpenDialog(HWND dialog, const ScriptedAnswer& answer) {
    if (!IsWindow(dialog) || dialog == scriptedAnswers().lastAnswered())
        return false;
    give(dialog, answer);
    return true;
}

} // namespace platform
