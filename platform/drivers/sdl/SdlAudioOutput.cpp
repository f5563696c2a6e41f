#include "SdlAudioOutput.h"

#include <SDL.h>

namespace platform {
namespace {

constexpr int kPreferredRate = 44100;
constexpr Uint16 kBufferFrames = 512; // about 12 ms: short enough that a dot sounds with its dot

void render(void* mixer, Uint8* stream, int length) {
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<int16_t*>(stream), size_t(length) / sizeof(int16_t));
}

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
    // Audio starts SDL's events too; the platform catches SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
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
        return;
    }
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
}

} // namespace platform
