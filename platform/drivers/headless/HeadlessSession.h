#pragma once
// The C++ face of the headless driver for tests: a fresh window system on a clock at 0, input put in
// by hand, the loop run until nothing is left or the clock moved on, and the windows looked at.

#include "HeadlessDriver.h"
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

class HeadlessSession {
public:
    // More messages than this in one run means a window keeps posting to itself.
    static constexpr int kMessageLimit = 100000;

    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Paints the desktop and opens the shell's taskbar, as a real run does; answers the taskbar.
    HWND startShell();

    // Input, as the host would give it, turned into messages at once.
    void key(UINT vk, WCHAR ch = 0);
    void keyDown(UINT vk, WCHAR ch = 0);
    void keyUp(UINT vk);
    void type(const std::u16string& text);
    void tap(int x, int y);
    void stylusDown(int x, int y);
    void stylusMove(int x, int y);
    void stylusUp(int x, int y);
    void loseFocus();
    void gainFocus();
    void requestClose();
    // Opens a bar pop-up and chooses an entry, as the script command `menu` does: "Game/Pause",
    // "View/Other Games/Nomlet" (texts without '&'). Runs until idle; false with the reason in error
    // when the path names nothing, an entry is greyed or the menu did not open.
    bool chooseMenu(const std::u16string& path, std::string* error = nullptr);

    // Dispatches (translating keys) until nothing is due at the current time; false when the message
    // limit was hit. A WM_QUIT ends the run and is remembered.
    bool runUntilIdle();
    // Moves the clock on by ms, delivering paints and timers at the times they fall due.
    bool advance(uint32_t ms);
    bool frames(int count) { return advance(static_cast<uint32_t>(count) * HeadlessDriver::kFrameMs); }

    uint32_t now() const;
    bool quitReceived() const { return quit_; }
    int quitCode() const { return quitCode_; }
    HeadlessDriver& driver() { return *driver_; }
    std::vector<WindowInfo> windows() const;
    // The emulated screen: one pixel as 0x00RRGGBB (0 off the screen), or the whole of it as a PNG file.
    uint32_t pixel(int x, int y) const;
    bool saveScreenshot(const std::string& path) const;

private:
    void push(const InputEvent& event);

    HeadlessDriver* driver_ = nullptr; // owned by the driver registry
    bool quit_ = false;
    int quitCode_ = 0;
};

} // namespace platform
