#pragma once
// What makes a control a push button by its dialog code (DialogCode.h): the button itself, the dialog
// drawing its default and the dialog's keys all tell it this one way, and a program's own control that
// answers so is a push button to them too.

#include "platform/window.h"

namespace platform {

// A push button, drawn as the default or plain.
bool isPushButton(LRESULT dialogCode);
// A push button drawn as the default (BS_DEFPUSHBUTTON).
bool isDefaultPushButton(LRESULT dialogCode);

} // namespace platform
