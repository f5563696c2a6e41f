#pragma once
// The test session on the headless driver: a fresh window system on a black screen and a clock at 0,
// input put in by hand, the loop run until nothing is left or the clock moved on, and the windows
// looked at.

#include "automation/Automation.h"
#include "platform/window.h"
// The session installs the headless driver and feeds its waits.
#include "headless/HeadlessDriver.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class HeadlessScript;

// Input goes in as the host would give it, so the automation's taps and keys serve here as well.
class HeadlessSession : public InputSink {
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
    // Taps the middle of a window (a control, a button); false when there is no such window.
    bool tapWindow(HWND window);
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

    // Steps for the time the program runs a loop of its own (a modal dialog, say): whenever it waits
    // with nothing due, the next step runs, then one frame passes so what the step caused is painted.
    // With no step left the run is closed as the host would close it.
    void whenWaiting(std::function<void()> step);
    // After the last step given, instead of one frame, the clock moves on by ms at the program's pace,
    // as a script's `wait` does: its timers, paints and a held key's repeats come at their times.
    void thenWait(uint32_t ms);
    // The script feeds the program's waits from now on, as `--script` does; it must outlive the run.
    void follow(HeadlessScript& script);
    // The next dialog or message box that opens is answered: text is typed into the control with the
    // focus, then the button (IDOK, IDCANCEL, IDYES, IDNO or any control id) is pressed.
    void answerNext(int button, const std::u16string& text = u"");
    // The innermost modal dialog or message box, and its controls by id (null when there is none).
    HWND topDialog() const;
    HWND dialogControl(int id) const;
    // Taps the middle of a control of the top dialog, scrolled into view first; false when there is no
    // such control.
    bool click(int id);
    bool isChecked(int id) const;
    std::u16string controlText(int id) const;

    uint32_t now() const;
    bool quitReceived() const { return quit_; }
    int quitCode() const { return quitCode_; }
    HeadlessDriver& driver() { return *driver_; }
    std::vector<WindowInfo> windows() const;
    // The emulated screen: one pixel as 0x00RRGGBB (0 off the screen), or the whole of it as a PNG file.
    uint32_t pixel(int x, int y) const;
    bool saveScreenshot(const std::string& path) const;

    // Routed at once, so input and the program's own posts keep the order in which the test made them.
    void push(const InputEvent& event) override;

private:
    struct Step {
        std::function<void()> run;
        std::optional<uint32_t> waitMs; // none: one frame, in one jump of the clock
    };
    void onWait(InputSink& sink, std::optional<uint32_t> deadline);

    HeadlessDriver* driver_ = nullptr; // owned by the driver registry
    bool quit_ = false;
    int quitCode_ = 0;
    std::deque<Step> steps_;
    // Where the clock goes after a step before the next one runs; a paced wait stops at every
    // deadline of the program on the way.
    std::optional<uint32_t> owedWaitMs_;
    std::optional<uint32_t> waitTarget_;
    bool pacedWait_ = false;
};

} // namespace platform
