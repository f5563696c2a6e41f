#include "data/Random.h"

#include "platform/system.h"

namespace {
// The double nearest to 1/32767: with truncation, r * n * it equals floor(r * n / 32767) for every
// generator value r and every n in use.
constexpr double kInverseRandMax = 1.0 / RAND15_MAX;
constexpr uint32_t kLowHalf = 0xFFFF;
constexpr int kHalfBits = 16;
} // namespace

int32_t randomUpTo(int32_t n) {
    int r = rand15();
    return static_cast<int32_t>(static_cast<double>(r) * static_cast<double>(n) * kInverseRandMax);
}

void seedRandom() {
    uint32_t t = GetTickCount();
    SYSTEMTIME now{};
    GetSystemTime(&now);
    // A zero field is skipped so the product never collapses to 0; the products wrap at 32 bits.
    if (now.wMilliseconds != 0)
        t *= now.wMilliseconds;
    if (now.wSecond != 0)
        t *= now.wSecond;
    if (now.wMinute != 0)
        t *= now.wMinute;
    srand15((t >> kHalfBits) ^ (t & kLowHalf));
}
