#pragma once
// What scripts and tests do to a running program, in one place: find its windows, the controls of its
// top dialog and the entries of its menus, answer its dialogs, tap and type as a user would, look at
// the screen. Input goes to an InputSink, so the same steps serve a script fed from the driver's wait
// and a test that routes input at once.

#include "Driver.h"
#include "platform/window.h"

#include <string>
#include <vector>

namespace platform {

struct WindowInfo {
    HWND hwnd = nullptr;
    std::u16string className;
    std::u16string text;
    RECT rect{}; // screen coordinates
    bool visible = false;
    bool child = false;
};

// Every window, parents before their children.
std::vector<WindowInfo> listWindows();
bool visibleWindowTitled(const std::u16string& title);

// The innermost modal dialog or message box, and a control of it by id (null when there is none).
HWND topDialog();
HWND dialogControl(int id);

// A stylus tap on the middle of rect (screen coordinates).
void tapCentre(InputSink& sink, const RECT& rect);
POINT rectCentre(const RECT& rect);
// A tap at the point lands on the window or inside it: nothing else lies over it there.
bool tapReaches(HWND hwnd, POINT screen);
void tapAt(InputSink& sink, int x, int y);
// A key pressed and let go; ch is the character it types, or 0.
void pressKey(InputSink& sink, UINT vk, WCHAR ch = 0);

// Answers the dialog or message box open now, when it has no answer yet, or else the next one to open:
// text is typed into the control with the focus, then the button (IDOK, IDCANCEL, IDYES, IDNO or any
// control id) is pressed.
void answerDialog(int button, const std::u16string& text);
// Answers the next dialog or message box to open, even when one is open now.
void answerNextDialog(int button, const std::u16string& text);

// A visible window still has something to paint, and the milliseconds until the frame that paints it.
bool paintsPending();
uint32_t msToNextFrame();
// The emulated screen: one pixel as 0x00RRGGBB (0 off the screen), or the whole of it as a PNG file
// (false with the reason in problem).
bool onScreen(int x, int y);
uint32_t screenPixel(int x, int y);
bool writeScreenshot(const std::string& path, std::string* problem = nullptr);

} // namespace platform
