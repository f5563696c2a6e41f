/*
 * createWindow fills the class and creation values with defaults, lets the two hooks change them,
 * and passes the object itself through the creation record. sharedWindowProc binds the object at
 * WM_CREATE and from then on finds it by handle in the registry for every message.
 */
#include "toolkit/Window.h"

#include "toolkit/CreationRecord.h"
#include "toolkit/WindowRegistry.h"

namespace {

// The whole window is redrawn on any resize.
constexpr UINT kClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr LONG kChildStyle = WS_CHILD | WS_VISIBLE;

} // namespace

LRESULT Window::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Window::preRegisterClass(WNDCLASS&) {}

bool Window::preCreateWindow(CREATESTRUCT&) {
    return true;
}

bool Window::createWindow(HINSTANCE instance, HWND parent) {
    // A failed creation leaves no stale handle behind.
    hwnd_ = nullptr;

    WNDCLASS wndClass{};
    wndClass.style = kClassStyle;
    wndClass.lpfnWndProc = sharedWindowProc;
    wndClass.hInstance = instance;
    wndClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wndClass.lpszClassName = kDefaultClassName;
    preRegisterClass(wndClass);
    // An already registered class is simply used.
    RegisterClassW(&wndClass);

    CREATESTRUCT createStruct{};
    createStruct.hInstance = instance;
    createStruct.hwndParent = parent;
    // The window is 1 by 1 at 0, 0 unless preCreateWindow or the caller moves and sizes it.
    createStruct.cy = 1;
    createStruct.cx = 1;
    createStruct.style = kChildStyle;
    createStruct.lpszClass = wndClass.lpszClassName;
    if (!preCreateWindow(createStruct))
        return false;

    // The lpCreateParams left by the hook travel inside the record, next to the object.
    CreationRecord record{this, createStruct.lpCreateParams};
    HWND made = CreateWindowExW(0, createStruct.lpszClass, createStruct.lpszName, createStruct.style,
                                createStruct.x, createStruct.y, createStruct.cx, createStruct.cy,
                                createStruct.hwndParent, createStruct.hMenu, createStruct.hInstance, &record);
    hwnd_ = made;
    return made != nullptr;
}

void Window::show(int cmdShow) {
    if (!hwnd_)
        return;
    UpdateWindow(hwnd_);
    ShowWindow(hwnd_, static_cast<int16_t>(cmdShow));
}

LRESULT CALLBACK sharedWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages before WM_CREATE, such as WM_NCCREATE, find no object yet and get default handling.
    if (msg == WM_CREATE && lParam) {
        auto* createStruct = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The object then sees the value bindCreationRecord answers, in place of the record
        // pointer.
        createStruct->lpCreateParams = bindCreationRecord(hwnd, createStruct->lpCreateParams);
    }
    if (Window* window = findWindowObject(hwnd))
        return window->windowProc(hwnd, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
