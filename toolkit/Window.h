#pragma once
// A window object with a handle and a procedure of its own. createWindow registers the class and makes
// the window; the two hooks let a subclass change the class and the creation values first.

#include "platform/platform.h"
#include "toolkit/WindowObject.h"

class Window : public WindowObject {
public:
    static constexpr LPCWSTR kDefaultClassName = u"szHpcCmdBar";

    Window() = default;
    // Leaves the window as it is: its owner destroys it.
    ~Window() override = default;

    virtual LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void preRegisterClass(WNDCLASS& wndClass);
    // False stops the creation.
    virtual bool preCreateWindow(CREATESTRUCT& createStruct);

    // True when a window was made; its WM_CREATE already reaches windowProc.
    bool createWindow(HINSTANCE instance, HWND parent);
    // Nothing without a window.
    void show(int cmdShow);

    HWND handle() const { return hwnd_; }
    // Called by the shared procedures when the window's first message names this object.
    void bindHandle(HWND hwnd) { hwnd_ = hwnd; }

private:
    HWND hwnd_ = nullptr;
};

// The procedure of every window class the program registers: binds the object named by the creation
// record at WM_CREATE and hands every message to the object found for the window, else to the default.
LRESULT CALLBACK sharedWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
