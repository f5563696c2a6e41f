/*
 * Hides the controls while covered, then repaints and shows them again when uncovered; onStart
 * does nothing here.
 */
#include "frame/StackedScreen.h"

void StackedScreen::onSuspend(ScreenKind) {
    showChildren(SW_HIDE);
}

void StackedScreen::onChildClosed(ScreenKind, uint32_t, uint16_t, uint32_t) {
    redraw(kPaintAll, 0);
    showChildren(SW_SHOW);
}

void StackedScreen::onStart(ScreenKind, uint16_t, uint32_t) {}
