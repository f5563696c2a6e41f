/*
 * Forwards each stack step to the frame's stack with its current screen and model.
 */
#include "frame/ScreenFrame.h"

BOOL ScreenFrame::processScreenStack() {
    return screenStack_.processScreenStack(screen_, model_, *this);
}

void ScreenFrame::createScreen(ScreenKind) {}

void ScreenFrame::onScreenClosed(ScreenKind, uint32_t, uint16_t, uint32_t) {}
