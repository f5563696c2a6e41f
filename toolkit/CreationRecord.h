#pragma once
// Handed through a window's or a dialog's creation parameter so that its first message can bind the
// object to the new handle.

#include "platform/types.h"

class WindowObject;

struct CreationRecord {
    WindowObject* object;
    // Given to the object in place of the record.
    LPVOID userParameter;
};

// When param is a record whose object is a registered window, gives that object the handle and
// answers the record's user parameter; otherwise binds nothing and answers param unchanged.
LPVOID bindCreationRecord(HWND hwnd, LPVOID param);
