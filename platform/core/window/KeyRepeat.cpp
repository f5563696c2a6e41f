#include "KeyRepeat.h"

namespace platform {
namespace {

constexpr uint64_t kMsPerSecond = 1000;

} // namespace

void KeyRepeat::pressed(UINT vk, WCHAR ch, uint64_t now) {
    held_ = Held{Key{vk, ch}, now, 0};
}

void KeyRepeat::released(UINT vk) {
    if (held_ && held_->key.vk == vk)
        held_.reset();
}

// Counted from the press, so the rate does not drift with whole milliseconds.
uint64_t KeyRepeat::repeatAt(const Held& held, uint64_t index) const {
    return held.since + kDelayMs + index * kMsPerSecond / kRepeatsPerSecond;
}

std::optional<KeyRepeat::Key> KeyRepeat::due(uint64_t now) {
    if (!held_ || repeatAt(*held_, held_->repeats) > now)
        return std::nullopt;
    // The first repeat still ahead: floor(index * 1000 / rate) > elapsed.
    const uint64_t elapsed = now - held_->since - kDelayMs;
    held_->repeats = ((elapsed + 1) * kRepeatsPerSecond + kMsPerSecond - 1) / kMsPerSecond;
    return held_->key;
}

std::optional<uint64_t> KeyRepeat::nextDue() const {
    if (!held_)
        return std::nullopt;
    return repeatAt(*held_, held_->repeats);
}

} // namespace platform
