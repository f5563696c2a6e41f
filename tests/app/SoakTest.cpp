// A long run: the scripted player plays game after game (no Immortality, so each game ends, with the
// name prompt when the result ranks and the champions after it). Each time the main menu is back, the
// heap in use and the window system's live things are taken; after the first games they must not grow.
// NOMLET2_SOAK_MINUTES sets the play time (virtual clock); the default keeps the checked build quick.

#include "ScriptedPlayer.h"

#include "audio/AudioOutput.h"
#include "platform/drivers/headless/AudioRecorder.h"
#include "support/LiveThings.h"

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The checked build's allocator keeps its own count.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using flowtest::FlowWorld;
using flowtest::ScriptedPlayer;
using testsupport::LiveThings;

constexpr double kDefaultMinutes = 10.0;
// Games played before the first sample: caches made on first use are full by then.
constexpr int kWarmUpGames = 2;
// What the heap may differ by between two visits of the main menu (the table's texts, the allocator's
// own book-keeping).
constexpr size_t kHeapSlack = 64 * 1024;

size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

double soakMinutes() {
    const char* value = std::getenv("NOMLET2_SOAK_MINUTES");
    const double minutes = value ? std::atof(value) : 0.0;
    return minutes > 0.0 ? minutes : kDefaultMinutes;
}

TEST(SoakTest, GameAfterGameTheHeapAndTheWindowSystemDoNotGrow) {
    const uint32_t playTime = static_cast<uint32_t>(soakMinutes() * 60 * 1000);
    FlowWorld world;
    world.start();
    ScriptedPlayer player(world, u"Soak");

    int gamesSeen = 0;
    size_t firstHeap = 0;
    size_t peakHeap = 0;
    size_t lastHeap = 0;
    LiveThings firstThings;
    while (world.session.now() < playTime) {
        player.act();
        world.frames(1);
        if (player.gamesEnded == gamesSeen || !world.app->current<MainMenuScreen>())
            continue;
        // Back at the main menu after a game.
        gamesSeen = player.gamesEnded;
        if (gamesSeen < kWarmUpGames)
            continue;
        // The headless driver keeps every sound played for the tests to read: that record is not the game's.
        if (auto* recorder = dynamic_cast<platform::AudioRecorder*>(&platform::audioOutput()))
            recorder->clear();
        const size_t heap = heapInUse();
        const LiveThings things = testsupport::liveThings(world.session);
        if (gamesSeen == kWarmUpGames) {
            firstHeap = heap;
            firstThings = things;
        }
        peakHeap = std::max(peakHeap, heap);
        lastHeap = heap;
        ASSERT_EQ(things, firstThings) << "after game " << gamesSeen;
        ASSERT_LE(heap, firstHeap + kHeapSlack) << "after game " << gamesSeen;
    }
    ASSERT_GT(gamesSeen, kWarmUpGames) << "too few games to compare";
    std::printf(
        "soak: %.1f min of play, %d games, %d prompts; heap in use %zu bytes after game %d, %zu at the "
        "end, %zu at most; %s\n",
        world.session.now() / 60000.0, gamesSeen, player.prompts, firstHeap, kWarmUpGames, lastHeap, peakHeap,
        testing::PrintToString(firstThings).c_str());
}

} // namespace
