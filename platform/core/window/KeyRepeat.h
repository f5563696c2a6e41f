#pragma once
// A held key repeats, as on a desktop: after a delay the last key pressed goes down again and again
// until it is let go or another key is pressed. The core repeats keys itself under every driver, so a
// held key behaves the same in a window and in a headless run on the virtual clock.

#include "platform/types.h"

#include <cstdint>
#include <optional>

namespace platform {

class KeyRepeat {
public:
    static constexpr uint32_t kDelayMs = 500;
    static constexpr uint32_t kRepeatsPerSecond = 30;

    struct Key {
        UINT vk = 0;
        WCHAR ch = 0;
    };

    // A key went down (at the time now, in milliseconds of the platform clock) or up.
    void pressed(UINT vk, WCHAR ch, uint64_t now);
    void released(UINT vk);
    void stop() { held_.reset(); }
    // The key to send down once more when its next repeat is due by now; the one after it is then
    // the next still ahead, so a clock that jumped gives one repeat, not a burst of them.
    std::optional<Key> due(uint64_t now);
    // When the next repeat falls due; none while no key repeats.
    std::optional<uint64_t> nextDue() const;

private:
    struct Held {
        Key key;
        uint64_t since = 0;
        uint64_t repeats = 0; // sent so far
    };
    uint64_t repeatAt(const Held& held, uint64_t index) const;

    std::optional<Held> held_;
};

} // namespace platform
