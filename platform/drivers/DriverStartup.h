#pragma once
// Opening the driver a run asks for, and the exit code a run ends with.

#include "StartupOptions.h"

#include <string>

namespace platform {

// Installs the driver the options name (a headless one runs the script, if any); false with a
// one-line reason for the user when it cannot be opened, whatever it quotes escaped already.
bool startDriver(const StartupOptions& options, std::string* error);
// On the desktop, opens the place where copies on this run's settings folder find each other's windows;
// after the folder is taken, since what that place costs depends on it.
void meetOtherCopies();
// The process's exit code once the program returned (and what the settings folder costs said, in a run
// that did not give way and had not said it yet): non-zero when a script's check failed or the
// script could not run because another copy holds the settings folder.
int finishRun(int programResult);

} // namespace platform
