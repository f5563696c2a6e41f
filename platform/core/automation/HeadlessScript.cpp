/*
 * Reads a test script of one command per line, checks every line when it is loaded, then rewinds
 * and runs the commands one at a time from onWait. Each command turns into input pushed to an
 * InputSink, a target time the virtual clock is moved towards, or a check on the windows, the
 * focus or the screen. The state kept between onWait calls is the reader in lines_, the clock
 * target in waitTarget_, a deferred screenshot, a menu being chosen, and the finished and close
 * flags. load or parse must succeed before onWait reads any commands. A failed check increments
 * failures_ and the run goes on, while stop also ends the script.
 */
#include "HeadlessScript.h"

#include "Automation.h"
#include "VirtualClock.h"
#include "dialogs/DialogScroll.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "system/Messages.h"
#include "text/Utf8.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using Command = HeadlessScript::Command;

// Tap, wheel and pixel coordinates must fit in a signed 16-bit value, so the int casts when they
// run cannot overflow.
constexpr long kMinCoordinate = -32768;
constexpr long kMaxCoordinate = 32767;
constexpr long kMaxControlId = 0xFFFF;
// The virtual clock compares ticks as signed differences: a wait must stay below half its range.
constexpr long kMaxWaitMs = 0x7FFFFFFF;
// Enough to recognise a line in a message; a 20 MB line must not become a 20 MB message.
constexpr size_t kMaxShownBytes = 200;
constexpr const char* kBlanks = " \t";

// Maps the words answer takes to the button id it presses.
struct NamedAnswer {
    const char* name;
    int button;
};
constexpr NamedAnswer kAnswers[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};

// Whole decimal numbers only, each within [low, high]: "4294967296" must not wrap to 0.
enum class Numbers { Ok, Malformed, OutOfRange };
// Appends to out without clearing it, and reports Malformed before OutOfRange: "5 x" is malformed,
// "-" alone has no digits and is malformed, and a right count with a value past high is out of
// range.
Numbers parseNumbers(const std::string& text, std::vector<long>* out, size_t count, long low, long high) {
    std::istringstream in(text);
    std::string word;
    bool outOfRange = false;
    while (in >> word) {
        size_t digits = word[0] == '-' ? 1 : 0;
        if (digits == word.size() || word.find_first_not_of("0123456789", digits) != std::string::npos)
            return Numbers::Malformed;
        errno = 0;
        long value = std::strtol(word.c_str(), nullptr, 10);
        // Reading goes on after a value is out of range, so a malformed word later on the line
        // still gives Malformed.
        outOfRange = outOfRange || errno == ERANGE || value < low || value > high;
        out->push_back(value);
    }
    // A wrong count is reported as malformed even when some value was also out of range.
    if (out->size() != count)
        return Numbers::Malformed;
    return outOfRange ? Numbers::OutOfRange : Numbers::Ok;
}

// Messages go to a terminal: the script's text is cut short and escaped.
std::string shown(std::string_view text) {
    return escapedText(text, kMaxShownBytes);
}

// Built up in place: GCC 12 at -O2 warns falsely of an overlap in "\"" + std::string.
std::string quoted(std::string_view text) {
    std::string out = shown(text);
    out.insert(out.begin(), '"');
    out.push_back('"');
    return out;
}

// Each command's argument is read when the script is parsed: what is wrong with it, or empty.
std::string readNumbers(const std::string& text, std::vector<long>* out, size_t count, long low, long high,
                        const std::string& usage) {
    // Ok gives an empty string, OutOfRange names the range, and Malformed falls through to the
    // command's usage text.
    switch (parseNumbers(text, out, count, low, high)) {
    case Numbers::Ok:
        return "";
    case Numbers::OutOfRange:
        return "number out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    case Numbers::Malformed:
        break;
    }
    return usage;
}

// Strict conversion: any invalid UTF-8 rejects the whole argument.
std::string readUtf8(const std::string& text, std::u16string* out) {
    std::optional<std::u16string> converted = toUtf16Strict(text);
    if (!converted)
        return "the text is not valid UTF-8";
    *out = std::move(*converted);
    return "";
}

// What holds the focus, as a failed expect-focus names it.
std::string focusShown(HWND focus) {
    // A null focus is described as no window rather than read for its text.
    if (!focus)
        return "no window";
    // The window text is capped at kMaxShownBytes units and then cut again by quoted.
    WCHAR text[kMaxShownBytes + 1] = {};
    GetWindowTextW(focus, text, static_cast<int>(std::size(text)));
    const std::string named = quoted(toUtf8(text));
    // Checked in order: the dialog itself, a direct child of it named by its control id, then any
    // other window.
    if (focus == topDialog())
        return "the dialog " + named + " itself";
    if (GetParent(focus) == topDialog())
        return "control " + std::to_string(GetWindowLongW(focus, GWL_ID)) + " " + named;
    return "the window " + named;
}

std::string readKey(Command& command) {
    if (command.argument.empty())
        return command.name + " needs a key name";
    // The key name is resolved now, so run only pushes the stored vk and ch.
    return scriptKey(command.argument, &command.vk, &command.ch) ? ""
                                                                 : "unknown key " + quoted(command.argument);
}

std::string readPoint(Command& command) {
    return readNumbers(command.argument, &command.numbers, 2, kMinCoordinate, kMaxCoordinate,
                       "tap needs X Y");
}

// Notches away from the player are positive, as the wheel counts them.
std::string readWheel(Command& command) {
    return readNumbers(command.argument, &command.numbers, 3, kMinCoordinate, kMaxCoordinate,
                       "wheel needs X Y NOTCHES");
}

// wait counts milliseconds and frames counts frames; both are kept in milliseconds.
std::string readCount(Command& command) {
    const long unit = command.name == "frames" ? kVirtualFrameMs : 1;
    // The limit is divided by the unit so that multiplying back cannot pass kMaxWaitMs: with 20 ms
    // frames, frames accepts at most 107374182, which comes to 2147483640 ms.
    std::string problem = readNumbers(command.argument, &command.numbers, 1, 0, kMaxWaitMs / unit,
                                      command.name + " needs a count");
    if (problem.empty())
        command.numbers[0] *= unit;
    return problem;
}

std::string readControlId(Command& command) {
    return readNumbers(command.argument, &command.numbers, 1, 0, kMaxControlId,
                       command.name + " needs a control id");
}

std::string readText(Command& command) {
    if (command.argument.empty())
        return command.name + (command.name == "type" ? " needs TEXT" : " needs TITLE");
    return readUtf8(command.argument, &command.text);
}

std::string readMenuPath(Command& command) {
    // "File/Open" is accepted; "File", "/Open", "File/" and "File//Open" are refused.
    const std::string usage = "menu needs TITLE/ENTRY";
    const std::string& path = command.argument;
    // Every part names a bar button or an entry: none may be empty.
    if (path.find('/') == std::string::npos || path.front() == '/' || path.back() == '/' ||
        path.find("//") != std::string::npos)
        return usage;
    return readUtf8(path, &command.text);
}

std::string readAnswer(Command& command) {
    // Only the first blank ends the answer word, and the text is everything after it, so "yes  hi"
    // gives the text " hi" with its leading space.
    const size_t blank = command.argument.find_first_of(kBlanks);
    const std::string word = command.argument.substr(0, blank);
    for (const NamedAnswer& answer : kAnswers)
        if (word == answer.name) {
            command.button = answer.button;
            return blank == std::string::npos ? ""
                                              : readUtf8(command.argument.substr(blank + 1), &command.text);
        }
    return "answer needs ok, cancel, yes or no";
}

std::string readFile(Command& command) {
    if (command.argument.empty())
        return "screenshot needs a file";
    // The path is handed to the C file calls later, which would end it at the first NUL.
    if (command.argument.find('\0') != std::string::npos)
        return "the file name holds a NUL byte";
    return "";
}

std::string readPixel(Command& command) {
    const std::string usage = "expect-pixel needs X Y RRGGBB";
    std::istringstream in(command.argument);
    std::string x, y, colour, rest;
    in >> x >> y >> colour >> rest;
    if (colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
        !rest.empty())
        return usage;
    std::string problem =
        readNumbers(x + " " + y, &command.numbers, 2, kMinCoordinate, kMaxCoordinate, usage);
    if (problem.empty())
        command.numbers.push_back(std::strtol(colour.c_str(), nullptr, 16));
    return problem;
}

std::string readNothing(Command& command) {
    return command.argument.empty() ? "" : command.name + " takes nothing after it";
}

struct CommandRule {
    const char* name;
    std::string (*read)(Command&);
};
// Each name is paired with the reader that checks its argument and fills the Command fields run
// later uses.
constexpr CommandRule kCommands[] = {{"key", readKey},
                                     {"keydown", readKey},
                                     {"keyup", readKey},
                                     {"tap", readPoint},
                                     {"wheel", readWheel},
                                     {"type", readText},
                                     {"wait", readCount},
                                     {"frames", readCount},
                                     {"screenshot", readFile},
                                     {"expect-window", readText},
                                     {"expect-pixel", readPixel},
                                     {"quit", readNothing},
                                     {"menu", readMenuPath},
                                     {"click", readControlId},
                                     {"expect-focus", readControlId},
                                     {"answer", readAnswer}};

// A name not in kCommands is refused, so run only ever sees the commands listed there.
std::string check(Command& command) {
    for (const CommandRule& rule : kCommands)
        if (command.name == rule.name)
            return rule.read(command);
    return "unknown command " + quoted(command.name);
}

} // namespace

bool scriptKey(const std::string& name, UINT* vk, WCHAR* ch) {
    struct Named {
        const char* name;
        UINT vk;
        WCHAR ch;
    };
    // Every key a dialog answers, and those the name entry edits with.
    static const Named named[] = {{"left", VK_LEFT, 0},
                                  {"right", VK_RIGHT, 0},
                                  {"up", VK_UP, 0},
                                  {"down", VK_DOWN, 0},
                                  {"enter", VK_RETURN, u'\r'},
                                  {"escape", VK_ESCAPE, 0x1B},
                                  {"space", VK_SPACE, u' '},
                                  {"f1", VK_F1, 0},
                                  {"tab", VK_TAB, u'\t'},
                                  {"shift", VK_SHIFT, 0},
                                  {"backspace", VK_BACK, u'\b'},
                                  {"delete", VK_DELETE, 0},
                                  {"home", VK_HOME, 0},
                                  {"end", VK_END, 0}};
    for (const Named& n : named)
        if (name == n.name) {
            *vk = n.vk;
            *ch = n.ch;
            return true;
        }
    // Any other name must be one letter or digit.
    if (name.size() != 1 || !std::isalnum(static_cast<unsigned char>(name[0])))
        return false;
    char c = name[0];
    *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
    *ch = static_cast<WCHAR>(c);
    return true;
}

bool HeadlessScript::load(const std::string& path, std::string* error) {
    // Dropping the old reader first means a failed load leaves no script to run.
    lines_.reset();
    // Non-blocking, so a FIFO cannot hold up the start; only a regular file is a script, as it is
    // read twice: once to check it and once to run it.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // The error text is taken from errno only when open failed, before any close.
        std::string why = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0)
            close(fd);
        *error = "cannot read the script " + quoted(path) + " (" + why + ")";
        return false;
    }
    lines_ = std::make_unique<ScriptLines>(fd);
    return checkAll(error);
}

bool HeadlessScript::parse(const std::string& text, std::string* error) {
    lines_ = std::make_unique<ScriptLines>(text);
    return checkAll(error);
}

// Resets the run flags, then reads every command to find the first problem, and rewinds so onWait
// starts from the top.
bool HeadlessScript::checkAll(std::string* error) {
    finished_ = false;
    refused_ = false;
    std::string problem;
    // nextCommand returns nothing at the end of the script or at the first problem; problem stays
    // empty only at a clean end.
    while (nextCommand(&problem)) {
    }
    if (problem.empty() && !lines_->rewind())
        problem = std::string("cannot read the script again (") + std::strerror(lines_->error()) + ")";
    if (!problem.empty()) {
        *error = problem;
        // A failed check leaves no reader, so onWait reads no commands and only pushes the close
        // events.
        lines_.reset();
        return false;
    }
    return true;
}

std::optional<Command> HeadlessScript::nextCommand(std::string* problem) {
    std::string text;
    for (;;) {
        const ScriptLines::Read read = lines_->next(text);
        const auto where = [&](long line) { return "script line " + std::to_string(line) + ": "; };
        switch (read) {
        case ScriptLines::Read::End:
            return std::nullopt;
        case ScriptLines::Read::TooLong:
            *problem = where(lines_->lineNumber()) + "the line is longer than " +
                       std::to_string(ScriptLines::kMaxLineBytes) + " bytes";
            return std::nullopt;
        case ScriptLines::Read::Failed:
            *problem =
                where(lines_->lineNumber() + 1) + "cannot read it (" + std::strerror(lines_->error()) + ")";
            return std::nullopt;
        case ScriptLines::Read::Line:
            break;
        }
        const std::string_view raw = text;
        const size_t start = raw.find_first_not_of(kBlanks);
        // Blank lines and lines whose first non-blank character is '#' are skipped.
        if (start == std::string_view::npos || raw[start] == '#')
            continue;
        const size_t end = raw.find_first_of(kBlanks, start);
        // With no blank after the name, end is npos and so is argument, leaving the argument
        // empty. Trailing blanks stay in the argument, so type keeps them as part of its text.
        const size_t argument = raw.find_first_not_of(kBlanks, end);
        Command command;
        command.line = lines_->lineNumber();
        command.name = raw.substr(start, end - start);
        if (argument != std::string_view::npos)
            command.argument = raw.substr(argument);
        if (std::string why = check(command); !why.empty()) {
            *problem = where(command.line) + why;
            return std::nullopt;
        }
        return command;
    }
}

// Runs at most one input-producing step per call, in this order: a menu in progress, a pending
// clock target, a deferred screenshot, then further script lines.
void HeadlessScript::onWait(InputSink& sink, std::optional<uint32_t> deadline, VirtualClock& clock) {
    if (continueMenu(sink))
        return;
    if (waitTarget_) {
        advanceTowardsTarget(deadline, clock);
        return;
    }
    if (pendingShot_) {
        Command shot = *pendingShot_;
        pendingShot_.reset();
        takeScreenshot(shot);
    }
    // Commands that push no input, such as checks, run one after another in the same call until
    // one pushes input, sets a clock target, or the script ends.
    while (lines_ && !finished_) {
        // Read again as it runs: a line changed since the check is checked once more, and one that
        // now makes no sense ends the run as it would have stopped the start.
        std::string problem;
        const std::optional<Command> command = nextCommand(&problem);
        if (!command) {
            if (!problem.empty()) {
                tellShown(problem);
                refused_ = true;
            }
            finished_ = true;
            break;
        }
        // true means input was pushed, and this call returns so that input is handled before the
        // next line is read.
        if (run(*command, sink, clock))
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

void HeadlessScript::advanceTowardsTarget(std::optional<uint32_t> deadline, VirtualClock& clock) {
    // The target is kept until advanceTowards returns true, so later waits keep moving the clock
    // towards it.
    if (clock.advanceTowards(*waitTarget_, deadline))
        waitTarget_.reset();
}

bool HeadlessScript::run(const Command& command, InputSink& sink, VirtualClock& clock) {
    using Kind = InputEvent::Kind;
    const std::string& name = command.name;
    if (name == "key") {
        pressKey(sink, command.vk, command.ch);
        return true;
    }
    if (name == "keydown" || name == "keyup") {
        // Only key down carries the character, as in pressKey.
        sink.push(name == "keydown" ? InputEvent{Kind::KeyDown, command.vk, command.ch}
                                    : InputEvent{Kind::KeyUp, command.vk});
        return true;
    }
    if (name == "tap") {
        tapAt(sink, static_cast<int>(command.numbers[0]), static_cast<int>(command.numbers[1]));
        return true;
    }
    if (name == "wheel") {
        sink.push(InputEvent{Kind::Wheel, 0, 0, static_cast<int>(command.numbers[0]),
                             static_cast<int>(command.numbers[1]), static_cast<int>(command.numbers[2])});
        return true;
    }
    if (name == "type") {
        // Each UTF-16 unit becomes its own Char event, so a character outside the BMP arrives as
        // two events.
        for (char16_t ch : command.text)
            sink.push(InputEvent{Kind::Char, 0, ch});
        return true;
    }
    if (name == "wait" || name == "frames") {
        // The sum is taken in uint32_t and may wrap; the clock compares ticks as signed
        // differences, which kMaxWaitMs allows for.
        waitTarget_ = clock.tickCount() + static_cast<uint32_t>(command.numbers[0]);
        return false;
    }
    if (name == "menu") {
        // The command is kept so that an error the chooser reports later can name its line.
        menu_ = std::make_unique<MenuChooser>(command.text);
        menuCommand_ = command;
        return continueMenu(sink);
    }
    if (name == "quit") {
        sink.push(InputEvent{Kind::CloseRequest});
        closeRequested_ = true;
        return true;
    }
    if (name == "click" || name == "answer")
        return runDialogCommand(command, sink);
    if (name == "expect-focus") {
        expectFocus(command);
        return false;
    }
    if (name == "expect-window") {
        if (!visibleWindowTitled(command.text))
            fail(command, "no visible window titled " + quoted(command.argument));
        return false;
    }
    // Only screenshot and expect-pixel reach here, since check admits no other name.
    runScreenCommand(command, clock);
    return false;
}

bool HeadlessScript::runDialogCommand(const Command& command, InputSink& sink) {
    if (command.name == "answer") {
        // answer pushes no input: it acts on the open dialog or queues the answer, so reading goes
        // on in the same wait.
        answerDialog(command.button, command.text);
        return false;
    }
    const std::string id = std::to_string(command.numbers[0]);
    HWND control = dialogControl(static_cast<int>(command.numbers[0]));
    // As a player would, the dialog is scrolled to the control first.
    scrollIntoView(topDialog(), control);
    RECT place;
    // Fails here when there is no open dialog or no control with that id in it.
    if (!GetWindowRect(control, &place)) {
        fail(command, "no control " + id + " in an open dialog");
        return false;
    }
    // A tap that cannot reach the control presses nothing: the click fails rather than report success.
    const POINT centre = rectCentre(place);
    char where[48];
    // The buffer fits two longs in parentheses with a comma.
    std::snprintf(where, sizeof where, "(%ld, %ld)", static_cast<long>(centre.x),
                  static_cast<long>(centre.y));
    if (!onScreen(centre.x, centre.y)) {
        fail(command, "control " + id + " lies off the screen (its centre is at " + where + ")");
        return false;
    }
    if (!tapReaches(control, centre)) {
        fail(command, "control " + id + " is covered by another window at its centre " + where);
        return false;
    }
    tapAt(sink, centre.x, centre.y);
    return true;
}

void HeadlessScript::expectFocus(const Command& command) {
    const int id = static_cast<int>(command.numbers[0]);
    const HWND focus = GetFocus();
    // A null focus always fails, and so does every id when no dialog is open, since dialogControl
    // is null then.
    if (focus && focus == dialogControl(id))
        return;
    fail(command, "the focus is on " + focusShown(focus) + ", not on control " + std::to_string(id));
}

void HeadlessScript::runScreenCommand(const Command& command, VirtualClock& clock) {
    if (command.name == "screenshot") {
        // What is still to be painted (a pop-up just closed, say) reaches the screen first: the shot
        // is taken once the next frame has been painted.
        if (paintsPending()) {
            // The shot is taken on the first wait after the frame target is reached, without
            // checking paintsPending again.
            pendingShot_ = command;
            waitTarget_ = clock.tickCount() + msToNextFrame();
            return;
        }
        takeScreenshot(command);
        return;
    }
    const int x = static_cast<int>(command.numbers[0]);
    const int y = static_cast<int>(command.numbers[1]);
    // The expected value was checked as six hex digits, so it fits in uint32_t.
    const uint32_t expected = static_cast<uint32_t>(command.numbers[2]);
    if (!onScreen(x, y)) {
        fail(command, "the pixel lies off the screen");
        return;
    }
    uint32_t seen = screenPixel(x, y);
    if (seen != expected) {
        char what[64];
        // Both colours are printed as six hex digits, the form the script wrote them in.
        std::snprintf(what, sizeof what, "pixel %d %d is %06X, not %06X", x, y, seen, expected);
        fail(command, what);
    }
}

void HeadlessScript::takeScreenshot(const Command& command) {
    // Nothing after a lost screenshot would mean anything: the script ends here.
    std::string problem;
    if (!writeScreenshot(command.argument, &problem))
        stop(command,
             "cannot write the screenshot " + quoted(command.argument) + " (" + shown(problem) + ")");
}

bool HeadlessScript::continueMenu(InputSink& sink) {
    if (!menu_)
        return false;
    // The chooser keeps the script at this menu while step reports that it pushed input.
    if (menu_->step(sink))
        return true;
    if (!menu_->error().empty())
        fail(menuCommand_, shown(menu_->error()));
    // Once the chooser is done, whether it succeeded or failed, it is dropped and onWait goes on
    // to the next line.
    menu_.reset();
    return false;
}

void HeadlessScript::fail(const Command& command, const std::string& what) {
    // The failure is counted and reported, but the script keeps running.
    ++failures_;
    tellShown("script line " + std::to_string(command.line) + ": " + what);
}

void HeadlessScript::stop(const Command& command, const std::string& what) {
    fail(command, what);
    finished_ = true;
    // Clearing the target stops any further clock advance for this script.
    waitTarget_.reset();
}

} // namespace platform
