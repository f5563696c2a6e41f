#include "SdlDriver.h"

#include "Clock.h"
#include "SdlAudioOutput.h"
#include "SdlKeys.h"
#include "system/Messages.h"
#include "system/TerminationSignals.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t kMicrosPerSecond = 1000000;
constexpr uint32_t kFallbackRefreshHz = 60;
constexpr const char* kReportFirstFrameVariable = "NOMLET2_REPORT_FIRST_FRAME";
// A host's own repeat never follows the press this soon (desktops wait 100 ms or more).
constexpr uint32_t kMergedPressMs = 50;

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0];
}

// A video driver named by the user is taken as asked (offscreen, for tests); otherwise only a display
// server counts.
bool displayAvailable() {
    return isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

// SDL falls back to these when no display server answers; they show nothing on any screen.
bool showsNothing(const char* videoDriver) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (videoDriver && std::strcmp(videoDriver, invisible) == 0)
            return true;
    return false;
}

uint32_t refreshMicros(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return kMicrosPerSecond / kFallbackRefreshHz;
    return kMicrosPerSecond / static_cast<uint32_t>(mode.refresh_rate);
}

// The window surface's own layout is 0xRRGGBB, so the screen's pixels go in as they are.
bool isHostOrder(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
           format->Bmask == 0xFF;
}

uint32_t hostColour(const SDL_PixelFormat* format, bool direct, uint32_t rgb) {
    return direct ? (rgb | 0xFF000000u)
                  : SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

std::unique_ptr<SdlDriver> SdlDriver::open(SIZE screen, std::string* error,
                                           std::optional<SIZE> usableDesktop) {
    if (!displayAvailable()) {
        *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run headless "
                 "with --headless, or set SDL_VIDEODRIVER=offscreen";
        return nullptr;
    }
    // The screen is scaled here and only changed rectangles go out, straight to the window's own pixels:
    // a graphics-library renderer behind the window surface would only add memory and start-up time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's own SIGINT and SIGTERM handlers would make a kill look like the close button; the
    // platform catches those itself. SDL_QUIT then means the window manager's close only.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = "cannot open the display: " + escapedText(SDL_GetError()) + "; run headless with --headless";
        return nullptr;
    }
    // A game nobody can see would still hold the settings folder against the next start.
    if (const char* chosen = SDL_GetCurrentVideoDriver(); !isSet("SDL_VIDEODRIVER") && showsNothing(chosen)) {
        *error = "cannot open the display (SDL offers only its \"" + escapedText(chosen) +
                 "\" video driver, which shows nothing); run headless with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Without the desktop's usable area no size is known to fit, so the screen opens unscaled.
    SIZE size = screen;
    SDL_Rect usable{};
    if (!usableDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        usableDesktop = SIZE{usable.w, usable.h};
    if (usableDesktop)
        size = Letterbox::startWindow(screen, *usableDesktop);
    // Hidden until the first frame: a second copy that only gives way to the running one never shows
    // an empty window.
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.cx,
                                          size.cy, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
        *error = "cannot open a window: " + escapedText(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlDriver>(new SdlDriver(window, screen));
}

SdlDriver::SdlDriver(SDL_Window* window, SIZE screen)
    : window_(window), screen_(screen), wakeEvent_(SDL_RegisterEvents(1)),
      frameMicros_(refreshMicros(window)),
      reportFirstFrame_(std::getenv(kReportFirstFrameVariable) != nullptr) {
    SDL_StartTextInput();
    busyCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    const int signalFd = terminationWakeFd();
    if (signalFd >= 0 && pipe2(stopWatchPipe_, O_CLOEXEC) == 0)
        terminationWatch_ = std::thread([this, signalFd] { watchTermination(signalFd); });
}

SdlDriver::~SdlDriver() {
    if (terminationWatch_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] ssize_t written = write(stopWatchPipe_[1], &stop, 1);
        terminationWatch_.join();
    }
    for (int fd : stopWatchPipe_)
        if (fd >= 0)
            close(fd);
    if (busyCursor_)
        SDL_FreeCursor(busyCursor_);
    if (arrowCursor_)
        SDL_FreeCursor(arrowCursor_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDriver::present(const ScreenPixels& screen, std::span<const RECT> changed) {
    last_ = screen;
    if (presentCount_ == 0) {
        SDL_ShowWindow(window_);
        layoutChanged_ = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface && last_.pixels) {
        // A window resized before its event arrived is laid out again too.
        const bool whole = layoutChanged_ || surface->w != laidOut_.cx || surface->h != laidOut_.cy;
        const RECT wholeScreen{0, 0, screen.width, screen.height};
        if (whole) {
            relayout(surface);
            changed = std::span<const RECT>(&wholeScreen, 1);
        }
        updates_.clear();
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        for (const RECT& area : changed)
            blit(surface, area);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        if (whole) {
            // The display still holds whatever the window showed before, bars included: send it all.
            updates_.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
            SDL_UpdateWindowSurface(window_);
        } else if (!updates_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
        }
    }
    if (presentCount_++ == 0 && reportFirstFrame_)
        reportFirstFrame();
}

// For start-up measurements: the wall-clock moment the first frame went out, which a script
// compares with the moment it launched the program.
void SdlDriver::reportFirstFrame() {
    timespec now{}, used{};
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    char line[96];
    std::snprintf(line, sizeof line, "first frame presented at %lld.%06ld, processor time %.1f ms",
                  static_cast<long long>(now.tv_sec), now.tv_nsec / 1000,
                  double(used.tv_sec) * 1000.0 + double(used.tv_nsec) / 1e6);
    tell("{}", {line});
}

void SdlDriver::relayout(SDL_Surface* surface) {
    laidOut_ = SIZE{surface->w, surface->h};
    box_ = Letterbox::fit(screen_, laidOut_);
    shrink_ = box_.shrinks() ? ShrinkFilter(box_) : ShrinkFilter();
    shrunkRow_.resize(size_t(box_.width));
    layoutChanged_ = false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

void SdlDriver::blit(SDL_Surface* surface, const RECT& changed) {
    RECT area{std::max<LONG>(0, changed.left), std::max<LONG>(0, changed.top),
              std::min<LONG>(last_.width, changed.right), std::min<LONG>(last_.height, changed.bottom)};
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    if (box_.shrinks())
        blitShrunk(surface, area);
    else
        blitScaledUp(surface, area);
}

// Nearest-neighbour scaling of only the changed pixels.
void SdlDriver::blitScaledUp(SDL_Surface* surface, const RECT& area) {
    const bool direct = isHostOrder(surface->format);
    const int f = box_.factor();
    const int bytesPerPixel = surface->format->BytesPerPixel;
    // The host pixels of one changed row, once: its other f - 1 host rows are copies of it.
    const int hostLeft = std::max(0, box_.offsetX + int(area.left) * f);
    const int hostRight = std::min(surface->w, box_.offsetX + int(area.right) * f);
    const size_t rowSpan = hostRight > hostLeft ? size_t(hostRight - hostLeft) * size_t(bytesPerPixel) : 0;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = last_.pixels + size_t(y) * size_t(last_.stride);
        const int firstHostY = box_.offsetY + y * f;
        if (firstHostY >= surface->h || rowSpan == 0)
            break;
        auto* first =
            reinterpret_cast<uint8_t*>(surface->pixels) + size_t(firstHostY) * size_t(surface->pitch);
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t host = hostColour(surface->format, direct, source[x]);
            for (int dx = 0; dx < f; ++dx) {
                int hostX = box_.offsetX + x * f + dx;
                if (hostX >= surface->w)
                    break;
                if (bytesPerPixel == 4)
                    reinterpret_cast<uint32_t*>(first)[hostX] = host;
                else
                    SDL_memcpy(first + hostX * bytesPerPixel, &host, bytesPerPixel);
            }
        }
        const uint8_t* firstSpan = first + size_t(hostLeft) * size_t(bytesPerPixel);
        for (int dy = 1; dy < f && firstHostY + dy < surface->h; ++dy)
            SDL_memcpy(first + size_t(dy) * size_t(surface->pitch) + size_t(hostLeft) * size_t(bytesPerPixel),
                       firstSpan, rowSpan);
    }
    RECT host = box_.toWindow(area);
    updates_.push_back(SDL_Rect{static_cast<int>(host.left), static_cast<int>(host.top),
                                static_cast<int>(host.right - host.left),
                                static_cast<int>(host.bottom - host.top)});
}

// Every window pixel that averages a changed screen pixel is averaged again.
void SdlDriver::blitShrunk(SDL_Surface* surface, const RECT& area) {
    const RECT touched = box_.touchedBy(area);
    const int left = std::max<int>(touched.left, 0);
    const int right = std::min<int>(touched.right, surface->w);
    const int top = std::max<int>(touched.top, 0);
    const int bottom = std::min<int>(touched.bottom, surface->h);
    if (right <= left || bottom <= top)
        return;
    const bool direct = isHostOrder(surface->format);
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (int y = top; y < bottom; ++y) {
        shrink_.row(last_, y - box_.offsetY, left - box_.offsetX, right - box_.offsetX, shrunkRow_.data());
        auto* line = reinterpret_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        for (int x = left; x < right; ++x) {
            const uint32_t host = hostColour(surface->format, direct, shrunkRow_[size_t(x - left)]);
            SDL_memcpy(line + size_t(x) * size_t(bytesPerPixel), &host, size_t(bytesPerPixel));
        }
    }
    updates_.push_back(SDL_Rect{left, top, right - left, bottom - top});
}

void SdlDriver::poll(InputSink& sink) {
    if (takeTerminationRequest())
        sink.push(InputEvent{InputEvent::Kind::TerminateRequest});
    // The loop looks for input before every message, and asking the display server costs a few
    // system calls each time: ask it at most once a millisecond. Events already fetched, and the
    // wake-ups other threads push, are taken every time.
    const uint64_t now = SDL_GetTicks64();
    if (now != lastPumpMs_) {
        lastPumpMs_ = now;
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        translate(event, sink);
}

void SdlDriver::wait(InputSink& sink, std::optional<uint32_t> deadline) {
    SDL_Event event;
    int got;
    if (deadline) {
        auto remaining = static_cast<int32_t>(*deadline - platform::clock().tickCount());
        got = SDL_WaitEventTimeout(&event, std::max(0, remaining));
    } else {
        got = SDL_WaitEvent(&event);
    }
    if (got)
        translate(event, sink);
    poll(sink);
}

void SdlDriver::watchTermination(int signalFd) {
    pollfd watched[2] = {{signalFd, POLLIN, 0}, {stopWatchPipe_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents)
            return;
        if (watched[0].revents) {
            drainTerminationWake();
            wake();
        }
    }
}

void SdlDriver::wake() {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

void SdlDriver::translate(const SDL_Event& event, InputSink& sink) {
    using Kind = InputEvent::Kind;
    switch (event.type) {
    case SDL_QUIT: // the window manager's close button (SDL's signal handlers are off)
        sink.push(InputEvent{Kind::CloseRequest});
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key, sink);
        return;
    case SDL_TEXTINPUT:
        for (char16_t ch : toUtf16(event.text.text))
            if (ch >= 0x20)
                sink.push(InputEvent{Kind::Char, 0, ch});
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        translateMouse(event, sink);
        return;
    case SDL_MOUSEWHEEL: {
        // The wheel turns what lies under the pointer.
        int hostX = 0, hostY = 0;
        SDL_GetMouseState(&hostX, &hostY);
        POINT p = box_.toScreen(hostX, hostY);
        int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches)
            sink.push(InputEvent{Kind::Wheel, 0, 0, static_cast<int>(p.x), static_cast<int>(p.y), notches});
        return;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sink.push(InputEvent{Kind::FocusLost});
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sink.push(InputEvent{Kind::FocusGained});
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
            layoutChanged_ = true;
            if (last_.pixels)
                present(last_, {});
            return;
        default:
            return;
        }
    default:
        return;
    }
}

// The core repeats a held key itself, at the same pace under every driver, so the host's repeats are
// dropped. But SDL also reads a release and a press that arrive together (a burst of presses of one
// key) as a repeat whose release never comes: a repeat that soon after the key's press is a press of
// its own, and its release goes first.
void SdlDriver::translateKey(const SDL_KeyboardEvent& event, InputSink& sink) {
    using Kind = InputEvent::Kind;
    const HostKey key = hostKeyFor(event.keysym.sym);
    if (!key.vk || key.vk >= pressedAt_.size())
        return;
    if (event.type == SDL_KEYUP) {
        sink.push(InputEvent{Kind::KeyUp, key.vk});
        return;
    }
    if (event.repeat) {
        if (event.timestamp - pressedAt_[key.vk] > kMergedPressMs)
            return;
        sink.push(InputEvent{Kind::KeyUp, key.vk});
    }
    pressedAt_[key.vk] = event.timestamp;
    sink.push(InputEvent{Kind::KeyDown, key.vk, key.ch});
}

// The left button is the stylus; the mouse is captured while it is down, so a drag may leave the window.
void SdlDriver::translateMouse(const SDL_Event& event, InputSink& sink) {
    using Kind = InputEvent::Kind;
    if (event.type == SDL_MOUSEMOTION) {
        if (!stylusDown_)
            return;
        POINT p = box_.toScreen(event.motion.x, event.motion.y);
        sink.push(InputEvent{Kind::StylusMove, 0, 0, static_cast<int>(p.x), static_cast<int>(p.y)});
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT)
        return;
    POINT p = box_.toScreen(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (p.x < 0 || p.y < 0 || p.x >= screen_.cx || p.y >= screen_.cy)
            return; // on the black bars
        stylusDown_ = true;
        SDL_CaptureMouse(SDL_TRUE);
        sink.push(InputEvent{Kind::StylusDown, 0, 0, static_cast<int>(p.x), static_cast<int>(p.y)});
        return;
    }
    if (!stylusDown_)
        return;
    stylusDown_ = false;
    SDL_CaptureMouse(SDL_FALSE);
    sink.push(InputEvent{Kind::StylusUp, 0, 0, static_cast<int>(p.x), static_cast<int>(p.y)});
}

AudioOutput& SdlDriver::audioOutput() {
    // Never destroyed: SDL's audio thread may render, and a sound stream may be held, until the
    // process ends.
    static SdlAudioOutput* output = new SdlAudioOutput;
    return *output;
}

void SdlDriver::setBusyCursor(bool busy) {
    SDL_Cursor* cursor = busy ? busyCursor_ : arrowCursor_;
    if (cursor)
        SDL_SetCursor(cursor);
}

void SdlDriver::raiseHostWindow() {
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlDriver::setTitle(const std::u16string& title) {
    SDL_SetWindowTitle(window_, toUtf8(title).c_str());
}

void SdlDriver::setIcon(const IconPixels& icon) {
    if (icon.pixels.size() != size_t(icon.width) * size_t(icon.height) || icon.pixels.empty())
        return;
    // SDL copies the pixels into the window's property, so the surface may go at once.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height,
                                           32, icon.width * int(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

} // namespace platform
