#pragma once
// A screen's wish for another screen on top of it, with the two values handed to the new screen.

#include "frame/ScreenKind.h"

struct ScreenRequest {
    ScreenKind kind;
    uint16_t firstValue;
    uint32_t secondValue;
};

ScreenRequest makeScreenRequest(ScreenKind kind, uint16_t firstValue, uint32_t secondValue);
