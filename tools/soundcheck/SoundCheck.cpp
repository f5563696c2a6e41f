// Plays the game's six sounds through both players on the host's audio, one after another, to be
// listened to: `make sound-check`.

#include "platform/platform.h"
#include "sound/SimpleSoundPlayer.h"
#include "sound/WaveOutPlayer.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

constexpr DWORD kFirstSound = 5001;
constexpr DWORD kLastSound = 5006;
constexpr auto kGap = std::chrono::milliseconds(1200); // longer than the longest sound

void playAll(const char* name, SoundPlayer& player) {
    if (waveOutGetNumDevs() == 0)
        std::printf("no audio device: the %s is silent\n", name);
    for (DWORD id = kFirstSound; id <= kLastSound; ++id)
        player.load(id, nullptr);
    for (DWORD id = kFirstSound; id <= kLastSound; ++id) {
        std::printf("%s: sound %u\n", name, unsigned(id));
        std::fflush(stdout);
        player.play(id);
        std::this_thread::sleep_for(kGap);
    }
}

} // namespace

int main() {
    auto wavePlayer = std::make_unique<WaveOutPlayer>();
    playAll("wave-device player", *wavePlayer);
    wavePlayer.reset();
    SimpleSoundPlayer systemPlayer;
    playAll("system-sound player", systemPlayer);
    return 0;
}
