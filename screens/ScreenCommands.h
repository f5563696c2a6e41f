#pragma once
// Commands and results of the screens that neither the frame nor the common screen base names.

#include "platform/types.h"

constexpr uint16_t kCommandOptions = 61834;
// The "ok" of a screen's button, and the plain result a screen ends with.
constexpr uint16_t kCommandOk = 1;
constexpr uint16_t kResultOk = 1;
