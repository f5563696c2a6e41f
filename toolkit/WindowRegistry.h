#pragma once
// The process's fixed table of live window objects. It never owns them: an object enters when it is
// built and leaves when it dies. Each look-up is one scan of the table and allocates nothing.

#include "platform/types.h"

class Window;
class WindowObject;

constexpr int kWindowRegistrySize = 25;

// Puts the object into the free entry of lowest index; false when every entry is taken.
bool registerWindowObject(WindowObject* object);
// Empties every entry that holds the object; false when there was none.
bool unregisterWindowObject(WindowObject* object);
bool isWindowObject(const WindowObject* object);
// The registered window of lowest entry whose handle is hwnd, or null.
Window* findWindowObject(HWND hwnd);
