#pragma once
// The hub of the window system: owns the window tree, classes, queue, timers, pacing, focus and
// input routing, and does what touches several of them (creating, destroying, showing, moving and
// invalidating windows). The API functions are thin wrappers over it.

#include "Activation.h"
#include "ClassRegistry.h"
#include "FramePacer.h"
#include "InputRouter.h"
#include "MessagePump.h"
#include "MessageQueue.h"
#include "ScreenPresenter.h"
#include "TimerList.h"
#include "WindowDcs.h"
#include "WindowTree.h"

namespace platform {

struct CreateRequest {
    DWORD exStyle = 0;
    const WindowClass* windowClass = nullptr;
    LPCWSTR className = nullptr;
    LPCWSTR name = nullptr;
    DWORD style = 0;
    RECT rect{};
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LPVOID param = nullptr;
};

class WindowManager {
public:
    WindowManager();

    ClassRegistry& classes() { return classes_; }
    WindowTree& tree() { return tree_; }
    MessageQueue& queue() { return queue_; }
    TimerList& timers() { return timers_; }
    FramePacer& pacer() { return pacer_; }
    Activation& activation() { return activation_; }
    InputRouter& input() { return input_; }
    MessagePump& pump() { return pump_; }
    WindowDcs& dcs() { return dcs_; }
    Window* get(HWND hwnd) const { return tree_.get(hwnd); }

    // Null (with the last error set) when the class or parent is wrong or the procedure refuses.
    HWND create(const CreateRequest& request);
    bool destroy(HWND hwnd);
    // Answers whether the window was visible before.
    bool show(HWND hwnd, int command);
    bool move(HWND hwnd, const RECT& rect, bool repaint);

    // Adds a client rectangle (null: the whole client area) to the update region.
    bool invalidate(HWND hwnd, const RECT* rect, bool erase);
    // Invalidates, with erasing, what the windows outside `gone` show of a screen area it uncovered.
    void exposeBeneath(const RECT& screenArea, HWND gone);
    // Windows moved, hid, showed or changed places: window DCs follow.
    void geometryChanged();
    // The frame or caption of a window must be drawn again (title, activation, position changed).
    void markNonClient(HWND hwnd);
    // Draws every frame and caption that waits; the loop calls it before it hands out paints.
    void paintNonClientAreas();
    // Fills the parts of a screen area that no window covers with the desktop colour.
    void fillDesktop(const RECT& screenArea);
    // The foreground window or its title changed: the taskbar shows it.
    void foregroundChanged();
    void setTaskBar(HWND hwnd) { taskBar_ = hwnd; }
    HWND taskBar() const { return taskBar_; }
    // A stand-in handle for another copy's top-level window.
    HWND remoteWindow(LPCWSTR className, LPCWSTR title);
    // Tells other copies which top-level windows this one has.
    void publishWindows();
    // The program's main window: the oldest top-level window that is neither owned nor part of the shell.
    HWND mainWindow() const;
    // Windows that never take the activation (the shell's taskbar).
    bool canActivate(const Window& window) const;

    // The window was disabled or hidden: when the focus is in it, a dialog it lies in moves the focus on
    // to its next control (WM_NEXTDLGCTL), so the focus never rests where the keys cannot reach it.
    void focusCannotStay(HWND hwnd);

    // The client areas of the window and of every visible window inside it wait to be painted.
    void invalidateTree(HWND hwnd, bool erase);

    // Forgets every window without sending a message, and empties the queue and the timers;
    // the classes stay. For a fresh start between tests.
    void reset();

private:
    void destroyTree(HWND hwnd);

    ClassRegistry classes_;
    WindowTree tree_;
    MessageQueue queue_;
    TimerList timers_;
    FramePacer pacer_;
    Activation activation_;
    InputRouter input_;
    MessagePump pump_;
    WindowDcs dcs_;
    ScreenPresenter presenter_;
    uint64_t nextSerial_ = 1;
    HWND taskBar_ = nullptr;
};

WindowManager& windowManager();

} // namespace platform
