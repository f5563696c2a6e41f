/*
 * begin swaps in the wait cursor; end restores the previous one, once per begin.
 */
#include "toolkit/WaitCursor.h"

void WaitCursor::begin() {
    previous_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    active_ = 1;
}

void WaitCursor::end() {
    if (!active_)
        return;
    SetCursor(previous_);
    active_ = 0;
}
