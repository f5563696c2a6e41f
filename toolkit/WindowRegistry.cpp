/*
 * Keeps a static table of kWindowRegistrySize raw pointers, null where free. Registering fills the
 * first null entry, and findWindowObject scans the table for a Window whose handle matches.
 */
#include "toolkit/WindowRegistry.h"

#include "toolkit/Window.h"

namespace {

WindowObject* entries[kWindowRegistrySize] = {};

} // namespace

bool registerWindowObject(WindowObject* object) {
    if (!object)
        return false;
    for (WindowObject*& entry : entries) {
        if (entry)
            continue;
        entry = object;
        return true;
    }
    return false;
}

bool unregisterWindowObject(WindowObject* object) {
    if (!object)
        return false;
    bool found = false;
    for (WindowObject*& entry : entries) {
        // The scan goes on after a match, so an object registered twice is cleared from every
        // entry.
        if (entry != object)
            continue;
        entry = nullptr;
        found = true;
    }
    return found;
}

bool isWindowObject(const WindowObject* object) {
    if (!object)
        return false;
    for (const WindowObject* entry : entries)
        if (entry == object)
            return true;
    return false;
}

Window* findWindowObject(HWND hwnd) {
    // An unbound object's handle is null too; no window is ever found under null.
    if (!hwnd)
        return nullptr;
    for (WindowObject* entry : entries) {
        // Entries that are not Windows are passed over.
        auto* window = dynamic_cast<Window*>(entry);
        if (window && window->handle() == hwnd)
            return window;
    }
    return nullptr;
}
