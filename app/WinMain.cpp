#include "app/Program.h"
#include "data/Instance.h"
#include "platform/platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // First of all: the string loader, the sounds, the screens and the dialogs all use it.
    setProgramInstance(instance);
    return runProgram(instance);
}
