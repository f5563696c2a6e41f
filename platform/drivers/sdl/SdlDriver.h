#pragma once
// The desktop driver: one host window showing the whole emulated screen, scaled to the window, the
// keyboard and the left mouse button (as the stylus) as input, the host's monotonic clock.

#include "Driver.h"
#include "Letterbox.h"
#include "ShrinkFilter.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SdlDriver : public Driver {
public:
    // Null with a one-line reason in error (what it quotes escaped) when there is no display or SDL
    // cannot start. The window's first size follows the desktop's usable area, or usableDesktop in its
    // place.
    static std::unique_ptr<SdlDriver> open(SIZE screen, std::string* error,
                                           std::optional<SIZE> usableDesktop = std::nullopt);
    ~SdlDriver() override;

    void present(const ScreenPixels& screen, std::span<const RECT> changed) override;
    void poll(InputSink& sink) override;
    void wait(InputSink& sink, std::optional<uint32_t> deadline) override;
    void wake() override;
    Clock* clock() override { return nullptr; }
    AudioOutput& audioOutput() override;
    uint32_t frameMicros() const override { return frameMicros_; }
    SIZE screenSize() const override { return screen_; }
    void setBusyCursor(bool busy) override;
    void raiseHostWindow() override;
    void setTitle(const std::u16string& title) override;
    void setIcon(const IconPixels& icon) override;

    int presentCount() const { return presentCount_; }
    SDL_Window* hostWindow() const { return window_; }
    // The window rectangles the last present sent to the display.
    const std::vector<SDL_Rect>& lastUpdates() const { return updates_; }

private:
    SdlDriver(SDL_Window* window, SIZE screen);
    void translate(const SDL_Event& event, InputSink& sink);
    void translateKey(const SDL_KeyboardEvent& event, InputSink& sink);
    void translateMouse(const SDL_Event& event, InputSink& sink);
    // Scales the changed pixels into the window surface and notes the host rectangle to update.
    void blit(SDL_Surface* surface, const RECT& changed);
    void blitScaledUp(SDL_Surface* surface, const RECT& area);
    void blitShrunk(SDL_Surface* surface, const RECT& area);
    // Fits the picture to the window surface's size and clears the bars around it.
    void relayout(SDL_Surface* surface);
    void reportFirstFrame();
    // Wakes the event wait when the process is told to end; runs on its own thread.
    void watchTermination(int signalFd);

    SDL_Window* window_;
    SIZE screen_;
    Letterbox box_;
    ShrinkFilter shrink_;
    std::vector<uint32_t> shrunkRow_;
    SIZE laidOut_{0, 0};
    bool layoutChanged_ = true;
    ScreenPixels last_;
    std::vector<SDL_Rect> updates_;
    uint32_t wakeEvent_ = 0;
    uint32_t frameMicros_;
    bool stylusDown_ = false;
    // When each key (by virtual-key code) was last pressed, in SDL's milliseconds.
    std::array<uint32_t, 256> pressedAt_{};
    SDL_Cursor* busyCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    int presentCount_ = 0;
    uint64_t lastPumpMs_ = 0;
    bool reportFirstFrame_;
    int stopWatchPipe_[2] = {-1, -1};
    std::thread terminationWatch_;
};

} // namespace platform
