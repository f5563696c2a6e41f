#pragma once
// A scripted headless run: one command per line, fed to the program whenever it waits for input.
// Commands: key NAME, keydown NAME, keyup NAME (a key held between them repeats as the clock
// moves), tap X Y, wheel X Y NOTCHES (the mouse wheel over a point, away from the player positive),
// type TEXT, wait MS, frames N, menu TITLE/ENTRY[/ENTRY], click ID (taps the control of the topmost
// dialog), answer BUTTON [TEXT] (ok, cancel, yes or no, for the dialog or message box open now, or
// else the next to open, TEXT typed into it first), screenshot FILE (once pending paints reached the
// screen), expect-window TITLE, expect-pixel X Y RRGGBB, expect-focus ID (the control of the topmost
// dialog with that id has the focus), quit.

#include "Driver.h"
#include "MenuChooser.h"
#include "ScriptLines.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class VirtualClock;

class HeadlessScript {
public:
    struct Command {
        long line = 0;
        std::string name;
        std::string argument; // the rest of the line
        // What the argument says, read when the script is parsed.
        std::vector<long>
            numbers; // tap, click, expect-focus; wait and frames in ms; expect-pixel's X, Y, colour
        UINT vk = 0; // key, keydown, keyup
        WCHAR ch = 0;
        int button = 0;      // answer
        std::u16string text; // type, menu, expect-window, and answer's TEXT
    };

    // Every line is checked before any runs: false with "script line N: ..." in error for a path that
    // is not a readable regular file or for the first line that makes no sense, and nothing is kept.
    // A script is read a line at a time, once to check it and once more as it runs, so a long one
    // costs no more memory than a short one.
    bool load(const std::string& path, std::string* error);
    bool parse(const std::string& text, std::string* error);

    // The program waits: run commands up to the next one that gives input or moves the clock.
    void onWait(InputSink& sink, std::optional<uint32_t> deadline, VirtualClock& clock);
    int failures() const { return failures_; }
    // A line that made no sense when its turn came (the file changed after the check) ended the run.
    bool refused() const { return refused_; }

private:
    // Reads every line through the check, then goes back to the first: false with the problem in error.
    bool checkAll(std::string* error);
    // The next command; null at the end of the script or, with problem set, at a line that makes no
    // sense or cannot be read.
    std::optional<Command> nextCommand(std::string* problem);
    // Moves the clock towards the end of a wait command, stopping at the program's own deadline.
    void advanceTowardsTarget(std::optional<uint32_t> deadline, VirtualClock& clock);
    // True when the command handed input to the program (so the program must run before the next one).
    bool run(const Command& command, InputSink& sink, VirtualClock& clock);
    // click and answer: they press the buttons of dialogs and message boxes.
    bool runDialogCommand(const Command& command, InputSink& sink);
    void expectFocus(const Command& command);
    // screenshot and expect-pixel: they look at the emulated screen.
    void runScreenCommand(const Command& command, VirtualClock& clock);
    void takeScreenshot(const Command& command);
    // what holds the script's own text only as it is shown in messages: escaped and cut short.
    void fail(const Command& command, const std::string& what);
    // A failure after which the rest of the script means nothing: the script ends here.
    void stop(const Command& command, const std::string& what);
    // A `menu` command under way: true while it handed the program input.
    bool continueMenu(InputSink& sink);

    std::unique_ptr<ScriptLines> lines_;
    bool finished_ = false;
    bool refused_ = false;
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
