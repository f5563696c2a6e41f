#include "SdlAudioOutput.h"

#include "system/Messages.h"

#include <SDL.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kPreferredRate = 44100;
constexpr Uint16 kBufferFrames = 512; // about 12 ms: short enough that a dot sounds with its dot

void render(void* mixer, Uint8* stream, int length) {
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<int16_t*>(stream), size_t(length) / sizeof(int16_t));
}

// Sends the process's error output to nowhere for a scope: without a sound card the host's sound
// library writes a page of its own diagnostics there, where one line of ours says it all.
class QuietErrorOutput {
public:
    QuietErrorOutput() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~QuietErrorOutput() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietErrorOutput(const QuietErrorOutput&) = delete;
    QuietErrorOutput& operator=(const QuietErrorOutput&) = delete;

private:
    int saved_ = -1;
};

} // namespace

SdlAudioOutput::~SdlAudioOutput() {
    if (!device_)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::available() {
    return start();
}

std::unique_ptr<AudioStream> SdlAudioOutput::open(AudioPath, uint32_t rate) {
    if (!start())
        return nullptr;
    return mixer_->open(rate);
}

bool SdlAudioOutput::start() {
    std::call_once(started_, [this] { openDevice(); });
    return device_ != 0;
}

void SdlAudioOutput::openDevice() {
    {
        QuietErrorOutput quiet;
        device_ = openHostDevice();
    }
    if (device_) {
        SDL_PauseAudioDevice(device_, 0);
        return;
    }
    const char* reason = SDL_GetError();
    if (reason && *reason)
        tell("no sound device ({}); playing without sound", {reason});
    else
        tell("no sound device; playing without sound");
}

uint32_t SdlAudioOutput::openHostDevice() {
    // Audio starts SDL's events too; the platform catches SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    // The device starts paused, so the mixer exists before the first callback.
    mixer_ = std::make_unique<Mixer>(kPreferredRate);
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = render;
    wanted.userdata = mixer_.get();
    // SDL converts to the host's format, channels and rate itself.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device) {
        mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

} // namespace platform
