#include "HeadlessScript.h"

#include "Automation.h"
#include "VirtualClock.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "text/Utf8.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

constexpr long kMinCoordinate = -32768;
constexpr long kMaxCoordinate = 32767;
constexpr long kMaxControlId = 0xFFFF;
// The virtual clock compares ticks as signed differences: a wait must stay below half its range.
constexpr long kMaxWaitMs = 0x7FFFFFFF;

constexpr const char* kKnownCommands[] = {"key",  "keydown", "keyup",      "tap",           "type",
                                          "wait", "frames",  "screenshot", "expect-window", "expect-pixel",
                                          "quit", "menu",    "click",      "answer"};

struct NamedAnswer {
    const char* name;
    int button;
};
constexpr NamedAnswer kAnswers[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};

// Whole decimal numbers only, each within [low, high]: "4294967296" must not wrap to 0.
enum class Numbers { Ok, Malformed, OutOfRange };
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
        outOfRange = outOfRange || errno == ERANGE || value < low || value > high;
        out->push_back(value);
    }
    if (out->size() != count)
        return Numbers::Malformed;
    return outOfRange ? Numbers::OutOfRange : Numbers::Ok;
}

// Messages go to a terminal: control bytes of a script line are shown, not sent.
std::string escapeControls(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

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
    if (name.size() != 1 || !std::isalnum(static_cast<unsigned char>(name[0])))
        return false;
    char c = name[0];
    *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
    *ch = static_cast<WCHAR>(c);
    return true;
}

bool HeadlessScript::load(const std::string& path, std::string* error) {
    // Non-blocking, so a FIFO cannot hold up the start; only a regular file is a script.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::string why = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0)
            close(fd);
        *error = "cannot read the script " + escapeControls(path) + " (" + why + ")";
        return false;
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    int readError = errno;
    close(fd);
    if (n < 0) {
        *error = "cannot read the script " + escapeControls(path) + " (" + std::strerror(readError) + ")";
        return false;
    }
    return parse(text, error);
}

bool HeadlessScript::parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#')
            continue;
        size_t end = raw.find_first_of(" \t", start);
        Command command{line, raw.substr(start, end - start), ""};
        if (end != std::string::npos && raw.find_first_not_of(" \t", end) != std::string::npos)
            command.argument = raw.substr(raw.find_first_not_of(" \t", end));
        bool known = false;
        for (const char* name : kKnownCommands)
            known = known || command.name == name;
        if (!known) {
            *error = "script line " + std::to_string(line) + ": unknown command \"" + escapeControls(command.name) +
                     "\"";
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
    if (pendingShot_) {
        Command shot = *pendingShot_;
        pendingShot_.reset();
        takeScreenshot(shot);
    }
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
        if (name == "key")
            pressKey(sink, vk, ch);
        else if (name == "keydown")
            sink.push(InputEvent{Kind::KeyDown, vk, ch});
        else
            sink.push(InputEvent{Kind::KeyUp, vk});
        return true;
    }
    if (name == "tap") {
        std::vector<long> xy;
        if (!numbersOk(command, &xy, 2, kMinCoordinate, kMaxCoordinate, "tap needs X Y"))
            return false;
        tapAt(sink, static_cast<int>(xy[0]), static_cast<int>(xy[1]));
        return true;
    }
    if (name == "type") {
        for (char16_t ch : toUtf16(command.argument))
            sink.push(InputEvent{Kind::Char, 0, ch});
        return true;
    }
    if (name == "wait" || name == "frames") {
        std::vector<long> n;
        const long unit = name == "frames" ? kVirtualFrameMs : 1;
        if (!numbersOk(command, &n, 1, 0, kMaxWaitMs / unit, name + " needs a count"))
            return false;
        uint32_t ms = static_cast<uint32_t>(n[0] * unit);
        waitTarget_ = clock.tickCount() + ms;
        return false;
    }
    if (name == "menu") {
        menu_ = std::make_unique<MenuChooser>(toUtf16(command.argument));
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
    if (name == "expect-window") {
        if (!visibleWindowTitled(toUtf16(command.argument)))
            fail(command, "no visible window titled \"" + command.argument + "\"");
        return false;
    }
    return runScreenCommand(command, clock);
}

bool HeadlessScript::runDialogCommand(const Command& command, InputSink& sink) {
    if (command.name == "answer") {
        std::string word = command.argument.substr(0, command.argument.find(' '));
        std::string text =
            word.size() < command.argument.size() ? command.argument.substr(word.size() + 1) : "";
        for (const NamedAnswer& answer : kAnswers)
            if (word == answer.name) {
                answerDialog(answer.button, toUtf16(text));
                return false;
            }
        fail(command, "answer needs ok, cancel, yes or no");
        return false;
    }
    std::vector<long> id;
    if (!numbersOk(command, &id, 1, 0, kMaxControlId, "click needs a control id"))
        return false;
    RECT place;
    if (!GetWindowRect(dialogControl(static_cast<int>(id[0])), &place)) {
        fail(command, "no control " + command.argument + " in an open dialog");
        return false;
    }
    tapCentre(sink, place);
    return true;
}

bool HeadlessScript::runScreenCommand(const Command& command, VirtualClock& clock) {
    if (command.name == "screenshot") {
        // What is still to be painted (a pop-up just closed, say) reaches the screen first: the shot
        // is taken once the next frame has been painted.
        if (!command.argument.empty() && paintsPending()) {
            pendingShot_ = command;
            waitTarget_ = clock.tickCount() + msToNextFrame();
            return false;
        }
        takeScreenshot(command);
        return false;
    }
    std::istringstream in(command.argument);
    std::string xText, yText, colour, rest;
    in >> xText >> yText >> colour >> rest;
    char* end = nullptr;
    unsigned long expected = std::strtoul(colour.c_str(), &end, 16);
    if (colour.size() != 6 || *end != 0 || !rest.empty() ||
        colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        fail(command, "expect-pixel needs X Y RRGGBB");
        return false;
    }
    std::vector<long> xy;
    if (!numbersOk(command, xText + " " + yText, &xy, 2, kMinCoordinate, kMaxCoordinate,
                   "expect-pixel needs X Y RRGGBB"))
        return false;
    long x = xy[0], y = xy[1];
    if (!onScreen(static_cast<int>(x), static_cast<int>(y))) {
        fail(command, "the pixel lies off the screen");
        return false;
    }
    uint32_t seen = screenPixel(static_cast<int>(x), static_cast<int>(y));
    if (seen != expected) {
        char what[64];
        std::snprintf(what, sizeof what, "pixel %ld %ld is %06X, not %06lX", x, y, seen, expected);
        fail(command, what);
    }
    return false;
}

void HeadlessScript::takeScreenshot(const Command& command) {
    // Nothing after a lost screenshot would mean anything: the script ends here.
    if (command.argument.empty() || !writeScreenshot(command.argument))
        stop(command, "cannot write the screenshot \"" + command.argument + "\"");
}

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

bool HeadlessScript::numbersOk(const Command& command, std::vector<long>* out, size_t count, long low, long high,
                               const std::string& usage) {
    return numbersOk(command, command.argument, out, count, low, high, usage);
}

bool HeadlessScript::numbersOk(const Command& command, const std::string& text, std::vector<long>* out,
                               size_t count, long low, long high, const std::string& usage) {
    switch (parseNumbers(text, out, count, low, high)) {
    case Numbers::Ok:
        return true;
    case Numbers::OutOfRange:
        fail(command, "number out of range");
        return false;
    case Numbers::Malformed:
        break;
    }
    fail(command, usage);
    return false;
}

void HeadlessScript::fail(const Command& command, const std::string& what) {
    ++failures_;
    std::fprintf(stderr, "script line %d: %s\n", command.line, escapeControls(what).c_str());
}

void HeadlessScript::stop(const Command& command, const std::string& what) {
    fail(command, what);
    next_ = commands_.size();
    waitTarget_.reset();
}

} // namespace platform
