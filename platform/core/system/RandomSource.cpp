/*
 * rand15 and srand15 draw from, and seed, whichever RandomSource is installed when they are
 * called. By default that is a linear congruential generator whose state a mutex guards.
 */
#include "RandomSource.h"

#include <cstdint>
#include <mutex>

#include "ReplaceableService.h"
#include "platform/system.h"

namespace platform {
namespace {

// The classic linear congruential generator of the handheld's C library: 15 bits per draw.
class LinearCongruentialSource : public RandomSource {
public:
    void seed(unsigned seed) override {
        std::lock_guard lock(mutex_);
        state_ = seed;
    }

    int next() override {
        std::lock_guard lock(mutex_);
        // The state wraps modulo 2^32 as a uint32_t. From state 1: 1*214013+2531011 = 2745024, and
        // 2745024>>16 gives 41.
        state_ = state_ * kMultiplier + kIncrement;
        return static_cast<int>((state_ >> 16) & RAND15_MAX);
    }

private:
    static constexpr uint32_t kMultiplier = 214013;
    static constexpr uint32_t kIncrement = 2531011;

    std::mutex mutex_;
    uint32_t state_ = 1;
};

RandomSource& builtinSource() {
    static LinearCongruentialSource instance;
    return instance;
}

constinit ReplaceableService<RandomSource> current{builtinSource};

} // namespace

RandomSource& randomSource() {
    return current.get();
}

void setRandomSource(RandomSource* source) {
    current.install(source);
}

} // namespace platform

int rand15() {
    // Masked again, so a value from a replaced source is also kept within RAND15_MAX's bits.
    return platform::randomSource().next() & RAND15_MAX;
}

void srand15(unsigned seed) {
    platform::randomSource().seed(seed);
}
