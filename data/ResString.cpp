#include "data/ResString.h"

#include "data/Instance.h"
#include "platform/resources.h"

LPWSTR loadResString(LPWSTR buffer, UINT id) {
    if (!buffer)
        return nullptr;
    const int length = LoadStringW(programInstance(), id & 0xFFFF, buffer, kResStringSize);
    buffer[kResStringSize - 1] = 0;
    if (length <= 0) {
        // A miss must not leave whatever the buffer held before for a caller to show.
        buffer[0] = 0;
        return nullptr;
    }
    return buffer;
}
