/*
 * Gathers small functions over the window tree, the dialog helpers, the frame pacer and the screen
 * surface that scripts and tests use to look at and drive the program. The input helpers only push
 * InputEvents into the given sink. The inspection helpers read the window manager's tree in paint
 * order and answer only for windows that are visible.
 */
#include "Automation.h"

#include "dialogs/DialogWindow.h"
#include "dialogs/ScriptedAnswers.h"
#include "gdi/PngWriter.h"
#include "gdi/ScreenSurface.h"
#include "window/WindowManager.h"

namespace platform {

std::vector<WindowInfo> listWindows() {
    std::vector<WindowInfo> out;
    WindowTree& tree = windowManager().tree();
    for (HWND hwnd : tree.paintOrder()) {
        Window* w = tree.get(hwnd);
        // Rect is converted to screen coordinates, and visible reflects the whole tree as
        // isVisible judges it, not only the window's own style.
        out.push_back(WindowInfo{hwnd, w->windowClass->name, w->text, tree.screenRect(*w), tree.isVisible(*w),
                                 w->isChild()});
    }
    return out;
}

bool visibleWindowTitled(const std::u16string& title) {
    WindowTree& tree = windowManager().tree();
    for (HWND hwnd : tree.paintOrder())
        if (Window* w = tree.get(hwnd); w && w->text == title && tree.isVisible(*w))
            return true;
    return false;
}

HWND topDialog() {
    return topModalDialog();
}

HWND dialogControl(int id) {
    HWND dialog = topDialog();
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

void tapCentre(InputSink& sink, const RECT& rect) {
    const POINT centre = rectCentre(rect);
    tapAt(sink, centre.x, centre.y);
}

POINT rectCentre(const RECT& rect) {
    // Integer division rounds toward zero: left 10 and right 21 give x 15.
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool tapReaches(HWND hwnd, POINT screen) {
    WindowTree& tree = windowManager().tree();
    HWND hit = tree.hitTest(screen);
    // hit is null where no window lies; isWithin accepts the window itself as well as any window
    // inside it.
    return hit && tree.isWithin(hit, hwnd);
}

void tapAt(InputSink& sink, int x, int y) {
    // Down and up are pushed at the same point with nothing in between, so the tap cannot drag.
    sink.push(InputEvent{InputEvent::Kind::StylusDown, 0, 0, x, y});
    sink.push(InputEvent{InputEvent::Kind::StylusUp, 0, 0, x, y});
}

void pressKey(InputSink& sink, UINT vk, WCHAR ch) {
    sink.push(InputEvent{InputEvent::Kind::KeyDown, vk, ch});
    // Only the key down carries the character; the key up has none.
    sink.push(InputEvent{InputEvent::Kind::KeyUp, vk});
}

void answerDialog(int button, const std::u16string& text) {
    ScriptedAnswer answer{button, text};
    // When there is no open dialog, or answerOpenDialog does not use the answer, the answer is
    // queued for the next dialog to open.
    if (!answerOpenDialog(topDialog(), answer))
        scriptedAnswers().push(answer);
}

void answerNextDialog(int button, const std::u16string& text) {
    scriptedAnswers().push(ScriptedAnswer{button, text});
}

bool paintsPending() {
    WindowTree& tree = windowManager().tree();
    for (HWND hwnd : tree.paintOrder())
        if (Window* w = tree.get(hwnd); w && !w->update.empty() && tree.isVisible(*w))
            return true;
    return false;
}

uint32_t msToNextFrame() {
    FramePacer& pacer = windowManager().pacer();
    uint64_t now = pacer.now();
    // Time left until the following frame starts: with frames every 20 ms and now at 45, frameAt
    // gives frame 2, and frame 3 starts at 60, so the answer is 15.
    return static_cast<uint32_t>(pacer.frameStart(pacer.frameAt(now) + 1) - now);
}

bool onScreen(int x, int y) {
    return screenSurface().contains(x, y);
}

uint32_t screenPixel(int x, int y) {
    const Surface& screen = screenSurface();
    // An off-screen point reads 0, just as a black pixel does; onScreen tells the two apart.
    return screen.contains(x, y) ? screen.pixel(x, y) : 0;
}

bool writeScreenshot(const std::string& path, std::string* problem) {
    return writeScreenPng(path, problem);
}

} // namespace platform
