#pragma once
// Opening the driver a run asks for, and the exit code a run ends with.

#include "StartupOptions.h"

#include <string>

namespace platform {

// Installs the driver the options name (a headless one runs the script, if any); false with a
// one-line reason for the user when it cannot be opened, whatever it quotes escaped already.
bool startDriver(const StartupOptions& options, std::string* error);
// The process's exit code once the program returned: non-zero when a script's check failed or the
// script could not run because another copy holds the settings folder.
int finishRun(int programResult);

} // namespace platform
