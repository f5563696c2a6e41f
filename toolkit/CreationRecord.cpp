/*
 * Unwraps a record only after the registry confirms its object, so a left-out or destroyed object
 * is never cast or bound.
 */
#include "toolkit/CreationRecord.h"

#include "toolkit/Window.h"
#include "toolkit/WindowRegistry.h"

LPVOID bindCreationRecord(HWND hwnd, LPVOID param) {
    auto* record = static_cast<CreationRecord*>(param);
    if (!record || !isWindowObject(record->object))
        return param;
    auto* window = dynamic_cast<Window*>(record->object);
    if (!window)
        return param;
    window->bindHandle(hwnd);
    return record->userParameter;
}
