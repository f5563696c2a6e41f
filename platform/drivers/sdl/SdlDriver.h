#pragma once
// The desktop driver: one host window showing the emulated screen scaled up, the keyboard and the
// left mouse button (as the stylus) as input, the host's monotonic clock.

#include "Driver.h"
#include "Letterbox.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SdlDriver : public Driver {
public:
    // Null with a one-line reason in error when there is no display or SDL cannot start.
    static std::unique_ptr<SdlDriver> open(SIZE screen, std::string* error);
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

private:
    SdlDriver(SDL_Window* window, SIZE screen);
    void translate(const SDL_Event& event, InputSink& sink);
    void translateMouse(const SDL_Event& event, InputSink& sink);
    // Scales the changed pixels into the window surface and notes the host rectangle to update.
    void blit(SDL_Surface* surface, const RECT& changed);
    void relayout();
    void reportFirstFrame();
    // Wakes the event wait when the process is told to end; runs on its own thread.
    void watchTermination(int signalFd);

    SDL_Window* window_;
    SIZE screen_;
    Letterbox box_;
    bool layoutChanged_ = true;
    ScreenPixels last_;
    std::vector<SDL_Rect> updates_;
    uint32_t wakeEvent_ = 0;
    uint32_t frameMicros_;
    bool stylusDown_ = false;
    SDL_Cursor* busyCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    int presentCount_ = 0;
    uint64_t lastPumpMs_ = 0;
    bool reportFirstFrame_;
    int stopWatchPipe_[2] = {-1, -1};
    std::thread terminationWatch_;
};

} // namespace platform
