#pragma once
// A scripted headless run: one command per line, fed to the program whenever it waits for input.
// Commands: key NAME, keydown NAME, keyup NAME, tap X Y, type TEXT, wait MS, frames N,
// menu TITLE/ENTRY[/ENTRY], click ID (taps the control of the topmost dialog), answer BUTTON [TEXT]
// (ok, cancel, yes or no, for the dialog or message box open now, or else the next to open, TEXT
// typed into it first), screenshot FILE (once pending paints reached the screen), expect-window TITLE, expect-pixel X Y RRGGBB, quit.

#include "Driver.h"
#include "MenuChooser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class VirtualClock;

class HeadlessScript {
public:
    struct Command {
        int line = 0;
        std::string name;
        std::string argument; // the rest of the line
    };

    // False with "line N: ..." in error for a path that is not a readable regular file or a line that
    // makes no sense.
    bool load(const std::string& path, std::string* error);
    bool parse(const std::string& text, std::string* error);

    // The program waits: run commands up to the next one that gives input or moves the clock.
    void onWait(InputSink& sink, std::optional<uint32_t> deadline, VirtualClock& clock);
    int failures() const { return failures_; }

private:
    // Moves the clock towards the end of a wait command, stopping at the program's own deadline.
    void advanceTowardsTarget(std::optional<uint32_t> deadline, VirtualClock& clock);
    // True when the command handed input to the program (so the program must run before the next one).
    bool run(const Command& command, InputSink& sink, VirtualClock& clock);
    // click and answer: they press the buttons of dialogs and message boxes.
    bool runDialogCommand(const Command& command, InputSink& sink);
    // screenshot and expect-pixel: they look at the emulated screen.
    bool runScreenCommand(const Command& command, VirtualClock& clock);
    void takeScreenshot(const Command& command);
    void fail(const Command& command, const std::string& what);
    // A failure after which the rest of the script means nothing: the script ends here.
    void stop(const Command& command, const std::string& what);
    // The command's numbers, each within [low, high]; false after reporting usage or "number out of range".
    bool numbersOk(const Command& command, std::vector<long>* out, size_t count, long low, long high,
                   const std::string& usage);
    bool numbersOk(const Command& command, const std::string& text, std::vector<long>* out, size_t count,
                   long low, long high, const std::string& usage);
    // A `menu` command under way: true while it handed the program input.
    bool continueMenu(InputSink& sink);

    std::vector<Command> commands_;
    size_t next_ = 0;
    std::optional<uint32_t> waitTarget_;
    // A screenshot waiting for the pending paints to reach the screen.
    std::optional<Command> pendingShot_;
    bool closeRequested_ = false;
    int failures_ = 0;
    std::unique_ptr<MenuChooser> menu_;
    Command menuCommand_;
};

// The key a script names (left, enter, f1, a single letter or digit...): its virtual-key code and the
// character it types; false for a name it does not know.
bool scriptKey(const std::string& name, UINT* vk, WCHAR* ch);

} // namespace platform
