#include "toolkit/WindowObject.h"

#include "toolkit/WindowRegistry.h"

// A full registry leaves the object out; its window then only ever gets default handling.
WindowObject::WindowObject() {
    registerWindowObject(this);
}

WindowObject::~WindowObject() {
    unregisterWindowObject(this);
}
