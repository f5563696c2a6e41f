#include "data/Instance.h"
#include "platform/platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    setProgramInstance(instance);
    return 0;
}
