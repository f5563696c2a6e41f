/*
 * Runs a test script against a program that waits for input. parse turns each non-blank,
 * non-comment line into a Command (its line number, its first word and the rest of the line) and
 * stops at the first unknown name. onWait is called each time the program waits. It resumes an
 * unfinished menu choice first, then any clock wait still pending. After that it runs commands in
 * order until one pushes input, starts a wait, or the script ends. A failed check is counted in
 * failures_ and printed to stderr, and the script goes on.
 */
#include "HeadlessScript.h"

#include "HeadlessDriver.h"
#include "VirtualClock.h"
#include "dialogs/DialogWindow.h"
#include "dialogs/ScriptedAnswers.h"
#include "gdi/PngWriter.h"
#include "gdi/ScreenSurface.h"
#include "platform/window.h"
#include "text/Utf8.h"
#include "window/WindowManager.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The only names parse accepts.
constexpr const char* kKnownCommands[] = {"key",  "keydown", "keyup",      "tap",           "type",
                                          "wait", "frames",  "screenshot", "expect-window", "expect-pixel",
                                          "quit", "menu",    "click",      "answer"};

struct NamedAnswer {
    const char* name;
    int button;
};
// The dialog button that each word of `answer` presses.
constexpr NamedAnswer kAnswers[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};

// Appends to out, so callers pass an empty vector. True only for exactly count integers and
// nothing else: "10 20" gives true for 2, while "10", "10 20 30" and "10 20x" give false.
bool parseNumbers(const std::string& text, std::vector<long>* out, size_t count) {
    std::istringstream in(text);
    long value;
    while (in >> value)
        out->push_back(value);
    return out->size() == count && in.eof();
}

} // namespace

// Named keys are matched first, case-sensitively. Otherwise a single letter or digit gives its
// upper-case code as vk and the character as typed as ch, so "a" gives vk 'A' and ch 'a'.
bool scriptKey(const std::string& name, UINT* vk, WCHAR* ch) {
    struct Named {
        const char* name;
        UINT vk;
        WCHAR ch;
    };
    static const Named named[] = {{"left", VK_LEFT, 0},       {"right", VK_RIGHT, 0},
                                  {"up", VK_UP, 0},           {"down", VK_DOWN, 0},
                                  {"enter", VK_RETURN, '\r'}, {"escape", VK_ESCAPE, 0x1B},
                                  {"space", VK_SPACE, u' '},  {"f1", VK_F1, 0}};
    for (const Named& n : named)
        if (name == n.name) {
            *vk = n.vk;
            *ch = n.ch;
            return true;
        }
    // Longer unknown names and punctuation are rejected.
    if (name.size() != 1 || !std::isalnum(static_cast<unsigned char>(name[0])))
        return false;
    char c = name[0];
    *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
    *ch = static_cast<WCHAR>(c);
    return true;
}

bool HeadlessScript::load(const std::string& path, std::string* error) {
    // Binary mode keeps any '\r', which parse strips from each line.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

bool HeadlessScript::parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        // Skipped lines still advance the line count, so error messages give the file's own line
        // numbers.
        if (start == std::string::npos || raw[start] == '#')
            continue;
        // When no blank follows the name, end is npos and the substr takes the rest of the line.
        size_t end = raw.find_first_of(" \t", start);
        Command command{line, raw.substr(start, end - start), ""};
        // The argument starts after the blanks and keeps any inner and trailing blanks: "type  a
        // b" gives "a b".
        if (end != std::string::npos && raw.find_first_not_of(" \t", end) != std::string::npos)
            command.argument = raw.substr(raw.find_first_not_of(" \t", end));
        bool known = false;
        for (const char* name : kKnownCommands)
            known = known || command.name == name;
        // Commands parsed before the bad line stay in commands_.
        if (!known) {
            *error = "script line " + std::to_string(line) + ": unknown command \"" + command.name + "\"";
            return false;
        }
        commands_.push_back(command);
    }
    return true;
}

void HeadlessScript::onWait(InputSink& sink, std::optional<uint32_t> deadline, VirtualClock& clock) {
    if (continueMenu(sink))
        return;
    if (waitTarget_) {
        advanceTowardsTarget(deadline, clock);
        return;
    }
    // Commands that push no input, such as checks, answers and screenshots, run back to back
    // within one wait.
    while (next_ < commands_.size()) {
        const Command& command = commands_[next_++];
        if (run(command, sink, clock))
            return;
        if (waitTarget_) {
            advanceTowardsTarget(deadline, clock);
            return;
        }
    }
    // The end of the script closes the program as the host's close button would; a program that
    // keeps going after that is ended.
    sink.push(InputEvent{closeRequested_ ? InputEvent::Kind::EndOfInput : InputEvent::Kind::CloseRequest});
    closeRequested_ = true;
}

// Moves the clock to the wait's target, or to the program's deadline if that comes first, so
// timers due sooner still fire. For example, with now 100, target 500 and deadline 200, the clock
// is set to 200 and the target is kept for the next wait. The int32 casts keep the comparison
// correct when the tick count wraps, and the clock never moves back.
void HeadlessScript::advanceTowardsTarget(std::optional<uint32_t> deadline, VirtualClock& clock) {
    uint32_t now = clock.tickCount();
    uint32_t target = *waitTarget_;
    uint32_t stop = target;
    if (deadline && static_cast<int32_t>(*deadline - target) < 0)
        stop = *deadline;
    if (static_cast<int32_t>(stop - now) > 0)
        clock.setTickCount(stop);
    if (stop == target)
        waitTarget_.reset();
}

// True when it pushed input the program must handle now. False otherwise, including on failure, so
// onWait moves on to the next command or the new wait.
bool HeadlessScript::run(const Command& command, InputSink& sink, VirtualClock& clock) {
    using Kind = InputEvent::Kind;
    const std::string& name = command.name;
    if (name == "key" || name == "keydown" || name == "keyup") {
        UINT vk = 0;
        WCHAR ch = 0;
        if (!scriptKey(command.argument, &vk, &ch)) {
            fail(command, "unknown key \"" + command.argument + "\"");
            return false;
        }
        // A plain `key` pushes both a press and a release.
        if (name != "keyup")
            sink.push(InputEvent{Kind::KeyDown, vk, ch});
        if (name != "keydown")
            sink.push(InputEvent{Kind::KeyUp, vk});
        return true;
    }
    if (name == "tap") {
        std::vector<long> xy;
        if (!parseNumbers(command.argument, &xy, 2)) {
            fail(command, "tap needs X Y");
            return false;
        }
        int x = static_cast<int>(xy[0]), y = static_cast<int>(xy[1]);
        sink.push(InputEvent{Kind::StylusDown, 0, 0, x, y});
        sink.push(InputEvent{Kind::StylusUp, 0, 0, x, y});
        return true;
    }
    if (name == "type") {
        // Each UTF-16 unit becomes one Char event, with no key presses.
        for (char16_t ch : toUtf16(command.argument))
            sink.push(InputEvent{Kind::Char, 0, ch});
        return true;
    }
    if (name == "wait" || name == "frames") {
        std::vector<long> n;
        if (!parseNumbers(command.argument, &n, 1) || n[0] < 0) {
            fail(command, name + " needs a count");
            return false;
        }
        // `wait 250` waits 250 ms, and `frames 3` waits 3 * kFrameMs.
        uint32_t ms = static_cast<uint32_t>(n[0]) * (name == "frames" ? HeadlessDriver::kFrameMs : 1);
        waitTarget_ = clock.tickCount() + ms;
        return false;
    }
    if (name == "menu") {
        // The command is kept so the chooser's error can name its line. The first step runs at
        // once.
        menu_ = std::make_unique<MenuChooser>(toUtf16(command.argument));
        menuCommand_ = command;
        return continueMenu(sink);
    }
    if (name == "quit") {
        sink.push(InputEvent{Kind::CloseRequest});
        // Once the script ends, onWait then sends EndOfInput instead of a second close request.
        closeRequested_ = true;
        return true;
    }
    if (name == "click" || name == "answer")
        return runDialogCommand(command, sink);
    if (name == "expect-window") {
        std::u16string title = toUtf16(command.argument);
        WindowTree& tree = windowManager().tree();
        // Passes only on an exact title match with a window that is visible in the tree.
        for (HWND hwnd : tree.paintOrder())
            if (Window* w = tree.get(hwnd); w && w->text == title && tree.isVisible(*w))
                return false;
        fail(command, "no visible window titled \"" + command.argument + "\"");
        return false;
    }
    return runScreenCommand(command);
}

bool HeadlessScript::runDialogCommand(const Command& command, InputSink& sink) {
    using Kind = InputEvent::Kind;
    if (command.name == "answer") {
        // The first word picks the button and the rest is the text. "answer ok hello" queues IDOK
        // with "hello" for a dialog still to come.
        std::string word = command.argument.substr(0, command.argument.find(' '));
        std::string text =
            word.size() < command.argument.size() ? command.argument.substr(word.size() + 1) : "";
        for (const NamedAnswer& answer : kAnswers)
            if (word == answer.name) {
                scriptedAnswers().push(ScriptedAnswer{answer.button, toUtf16(text)});
                return false;
            }
        fail(command, "answer needs ok, cancel, yes or no");
        return false;
    }
    std::vector<long> id;
    if (!parseNumbers(command.argument, &id, 1)) {
        fail(command, "click needs a control id");
        return false;
    }
    RECT place;
    // The click lands at the middle of the control's rectangle in the topmost modal dialog: a
    // rectangle of 10,20 to 50,40 gives 30,30.
    HWND dialog = topModalDialog();
    if (!dialog || !GetWindowRect(GetDlgItem(dialog, static_cast<int>(id[0])), &place)) {
        fail(command, "no control " + command.argument + " in an open dialog");
        return false;
    }
    int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    sink.push(InputEvent{Kind::StylusDown, 0, 0, x, y});
    sink.push(InputEvent{Kind::StylusUp, 0, 0, x, y});
    return true;
}

bool HeadlessScript::runScreenCommand(const Command& command) {
    if (command.name == "screenshot") {
        // An empty name fails without any write being tried.
        if (command.argument.empty() || !writeScreenPng(command.argument))
            fail(command, "cannot write the screenshot \"" + command.argument + "\"");
        return false;
    }
    std::istringstream in(command.argument);
    long x = -1, y = -1;
    std::string colour;
    in >> x >> y >> colour;
    char* end = nullptr;
    unsigned long expected = std::strtoul(colour.c_str(), &end, 16);
    // The colour must be exactly six hex digits. It is compared as 0xRRGGBB with the screen's
    // pixel.
    if (colour.size() != 6 || *end != 0) {
        fail(command, "expect-pixel needs X Y RRGGBB");
        return false;
    }
    const Surface& screen = screenSurface();
    if (!screen.contains(static_cast<int>(x), static_cast<int>(y))) {
        fail(command, "the pixel lies off the screen");
        return false;
    }
    uint32_t seen = screen.pixel(static_cast<int>(x), static_cast<int>(y));
    if (seen != expected) {
        char what[64];
        std::snprintf(what, sizeof what, "pixel %ld %ld is %06X, not %06lX", x, y, seen, expected);
        fail(command, what);
    }
    return false;
}

// True while the chooser still pushed input in this step. When it is done, any error is reported
// and the chooser is dropped so that commands resume.
bool HeadlessScript::continueMenu(InputSink& sink) {
    if (!menu_)
        return false;
    if (menu_->step(sink))
        return true;
    if (!menu_->error().empty())
        fail(menuCommand_, menu_->error());
    menu_.reset();
    return false;
}

void HeadlessScript::fail(const Command& command, const std::string& what) {
    ++failures_;
    std::fprintf(stderr, "script line %d: %s\n", command.line, what.c_str());
}

} // namespace platform
