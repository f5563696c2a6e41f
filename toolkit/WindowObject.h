#pragma once
// The base of every object that drives a window or a dialog. A live object stands in the window
// registry, which is how the shared procedures find it from a window handle.

class WindowObject {
public:
    WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;
    virtual ~WindowObject();
};
