#pragma once
// What the window manager asks of the host, and nothing more: show the screen's pixels, wait for
// host input and translate it into platform input, tell the time, open an audio output. Everything
// the program can observe is decided by the core, so every driver behaves the same.

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioOutput;
class Clock;

struct InputEvent {
    enum class Kind {
        KeyDown,          // key = virtual-key code; ch = the character the key types, or 0
        KeyUp,            // key
        Char,             // ch, typed text
        StylusDown,       // x, y in screen coordinates
        StylusMove,       // x, y
        StylusUp,         // x, y
        Wheel,            // x, y where the pointer is; wheel
        CloseRequest,     // the host window's close button: the program may still ask first
        TerminateRequest, // the process is told to end (a kill, Ctrl+C, the session going away)
        FocusLost,        // the host window went to the background
        FocusGained,
        RaiseRequest, // another copy of the program asks this one to come to the front
        EndOfInput,   // no input will ever come again (the end of a headless run)
    };
    Kind kind = Kind::KeyDown;
    UINT key = 0;
    WCHAR ch = 0;
    int x = 0;
    int y = 0;
    int wheel = 0; // notches, away from the user positive
};

// Where drivers put host input; any thread may push.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void push(const InputEvent& event) = 0;
};

// The 32-bit pixels of the emulated screen (0x00RRGGBB), row after row.
struct ScreenPixels {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
};

// The program's icon: 0xAARRGGBB pixels, row after row, alpha 0 where the picture is transparent.
struct IconPixels {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Shows the screen; only the pixels inside the changed rectangles (screen coordinates, none
    // overlapping another) differ from the last time.
    virtual void present(const ScreenPixels& screen, std::span<const RECT> changed) = 0;
    // Hands pending host input to sink without waiting.
    virtual void poll(InputSink& sink) = 0;
    // Waits until host input arrives (handed to sink), wake() is called, or the clock reaches
    // deadline (milliseconds of clock().tickCount(); none = no limit).
    virtual void wait(InputSink& sink, std::optional<uint32_t> deadline) = 0;
    // Ends a wait early; safe from any thread.
    virtual void wake() = 0;
    // The clock every time call reads; null for the host's own clock.
    virtual Clock* clock() = 0;
    // The host's audio, opened when the first sound asks for it. It outlives the driver, because a
    // sound stream may be held until the process ends.
    virtual AudioOutput& audioOutput() = 0;
    // The length of one display frame.
    virtual uint32_t frameMicros() const = 0;
    // The emulated screen's size in pixels.
    virtual SIZE screenSize() const = 0;
    // Shows the host's busy cursor while the program shows its wait cursor.
    virtual void setBusyCursor(bool busy) = 0;
    // Brings the host window to the front (another copy asked for it).
    virtual void raiseHostWindow() = 0;
    // Names the host window after the program's main window.
    virtual void setTitle(const std::u16string&) {}
    // Gives the host window the program's icon, for the taskbar and the window switcher.
    virtual void setIcon(const IconPixels&) {}
};

// The driver in use; a headless one is made on first use when none was installed.
Driver& driver();
void installDriver(std::unique_ptr<Driver> driver);
bool hasDriver();

} // namespace platform
