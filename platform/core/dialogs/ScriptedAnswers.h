#pragma once
// Answers waiting for the next dialogs and message boxes to open, for scripted and tested runs:
// when a modal run starts and an answer waits, its text is typed into the control with the focus
// and then the button's command is given, as if the user had typed and pressed it.

#include "platform/types.h"

#include <deque>
#include <optional>
#include <string>

namespace platform {

struct ScriptedAnswer {
    int button = 0; // IDOK, IDCANCEL, IDYES, IDNO or any control id
    std::u16string text;
};

class ScriptedAnswers {
public:
    void push(ScriptedAnswer answer) { waiting_.push_back(std::move(answer)); }
    std::optional<ScriptedAnswer> take();
    bool empty() const { return waiting_.empty(); }
    void clear() {
        waiting_.clear();
        lastAnswered_ = nullptr;
    }
    // The dialog answered last: its answer is posted and may not have been read yet.
    HWND lastAnswered() const { return lastAnswered_; }
    void setLastAnswered(HWND dialog) { lastAnswered_ = dialog; }

private:
    std::deque<ScriptedAnswer> waiting_;
    HWND lastAnswered_ = nullptr;
};

ScriptedAnswers& scriptedAnswers();

// Gives a waiting answer to a modal run that has just shown its dialog.
void answerIfScripted(HWND dialog);
// Answers a dialog that is open already (one that opened by itself, say): false when it was
// answered before, so the answer should wait for the next dialog instead.
bool answerOpenDialog(HWND dialog, const ScriptedAnswer& answer);

} // namespace platform
