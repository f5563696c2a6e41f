/*
 * Runs the shell's taskbar: start registers its window class, fills the desktop and creates a
 * topmost, non-activating popup at the top or bottom of the screen with a one-second timer. The
 * timer repaints the bar only when the clock text differs from what was last drawn, and paint
 * draws the clock on the right and the foreground window's title on the left. workArea derives the
 * part of the screen left to programs from the bar's rectangle.
 */
#include "TaskBar.h"

#include "Clock.h"
#include "DeviceProfile.h"
#include "Driver.h"
#include "WindowManager.h"
#include "menu/ShellMenuBar.h"
#include "platform/gdi.h"
#include "process/BuiltinModules.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace platform {
namespace {

constexpr COLORREF kBarColour = RGB(0x10, 0x24, 0x48);
constexpr COLORREF kTextColour = RGB(0xFF, 0xFF, 0xFF);
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kClockCheckMs = 1000;
constexpr int kTextIndent = 4;
constexpr int kClockWidth = 44;

// The time of day the bar shows: the host's local time, or the virtual clock's under a headless run.
std::u16string clockText() {
    // A virtual clock from the driver takes precedence over the host's local time.
    int hour = 0, minute = 0;
    if (driver().clock()) {
        SYSTEMTIME now{};
        clock().systemTime(&now);
        hour = now.wHour;
        minute = now.wMinute;
    } else {
        time_t seconds = time(nullptr);
        tm local{};
        localtime_r(&seconds, &local);
        hour = local.tm_hour;
        minute = local.tm_min;
    }
    std::u16string text;
    // Each value becomes two digits, so five past nine reads "09:05"; this works because hours and
    // minutes stay below 100.
    for (int value : {hour, minute}) {
        if (!text.empty())
            text += u':';
        text += static_cast<char16_t>(u'0' + value / 10);
        text += static_cast<char16_t>(u'0' + value % 10);
    }
    return text;
}

// The text the last paint drew; the timer compares against it to decide whether a repaint is
// needed.
std::u16string shownClock;

} // namespace

HWND TaskBar::start() {
    registerShellModule();
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = kClassName;
    // The class must be registered before CreateWindowExW names it.
    windowManager().classes().addSystem(wc);
    const DeviceProfile& profile = deviceProfile();
    windowManager().fillDesktop(RECT{0, 0, profile.width, profile.height});
    // Without the shell's menu bar, programs put a command bar across the top of their window, so the
    // taskbar leaves them the top and sits at the bottom, as on the devices that work that way.
    int top = isBuiltinModuleAbsent(kShellModuleName) ? profile.height - kHeight : 0;
    // With the shell module absent, top is profile.height - kHeight, so on a 320-pixel-high screen
    // the bar starts at y=294 and its bottom edge meets the screen's.
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, nullptr, WS_POPUP, 0, top,
                               profile.width, kHeight, nullptr, nullptr, nullptr, nullptr);
    if (!bar)
        return nullptr;
    windowManager().setTaskBar(bar);
    // The timer belongs to the bar, so it can only be set once the window exists.
    SetTimer(bar, kClockTimer, kClockCheckMs, nullptr);
    ShowWindow(bar, SW_SHOWNA);
    return bar;
}

RECT TaskBar::workArea() {
    const DeviceProfile& profile = deviceProfile();
    RECT area{0, 0, profile.width, profile.height};
    const Window* bar = windowManager().get(windowManager().taskBar());
    if (!bar || !bar->hasVisibleStyle())
        return area;
    // A bar touching the top pushes the area's top down to its bottom edge; any other bar pulls
    // the area's bottom up to its top edge.
    if (bar->rect.top <= area.top)
        area.top = std::max(area.top, bar->rect.bottom);
    else
        area.bottom = std::min(area.bottom, bar->rect.top);
    return area;
}

LRESULT CALLBACK TaskBar::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_TIMER:
        // Checking every second but invalidating only on a change keeps the bar from repainting
        // sixty times a minute.
        if (clockText() != shownClock)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void TaskBar::paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT bar;
    GetClientRect(hwnd, &bar);
    HBRUSH brush = CreateSolidBrush(kBarColour);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    // Saved before drawing, so the next timer tick compares with what is on screen.
    shownClock = clockText();
    RECT clockRect{bar.right - kClockWidth, bar.top, bar.right - kTextIndent, bar.bottom};
    DrawTextW(dc, shownClock.c_str(), -1, &clockRect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // No title is drawn when the foreground window is not one the manager knows.
    if (Window* foreground = windowManager().get(GetForegroundWindow())) {
        RECT titleRect{bar.left + kTextIndent, bar.top, clockRect.left, bar.bottom};
        DrawTextW(dc, foreground->text.c_str(), -1, &titleRect,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    EndPaint(hwnd, &ps);
}

} // namespace platform
