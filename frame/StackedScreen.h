#pragma once
// A screen with the three moments of the screen stack: covered, uncovered, started above another.

#include "frame/Screen.h"

class StackedScreen : public Screen {
public:
    // Another screen is about to cover this one: the controls are hidden.
    virtual void onSuspend(ScreenKind coveringKind);
    // The screen above has ended: everything is drawn again and the controls come back.
    virtual void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                               uint32_t secondValue);
    // Just made above another screen (or after one ended); the values are the request's.
    virtual void onStart(ScreenKind previousKind, uint16_t firstValue, uint32_t secondValue);
};
