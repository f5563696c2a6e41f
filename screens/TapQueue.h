#pragma once
// The ring of taps that wait for a paint of the running game. One slot always stays free, so that a
// full ring is told from an empty one: at most 31 taps wait, and a tap that finds no room is dropped.

#include "screens/TapRecord.h"

class TapQueue {
public:
    static constexpr uint32_t kSize = 32;

    // False when the ring is full; the taps already waiting stay as they are.
    bool push(const TapRecord& tap) {
        const uint32_t next = (write_ + 1) % kSize;
        if (next == read_)
            return false;
        taps_[write_] = tap;
        write_ = next;
        return true;
    }

    // The oldest waiting tap, taken out before it is handled, so that each is handled once even when
    // handling it leads to taking the next.
    bool pop(TapRecord* tap) {
        if (read_ == write_)
            return false;
        *tap = taps_[read_];
        read_ = (read_ + 1) % kSize;
        return true;
    }

    bool empty() const { return read_ == write_; }
    uint32_t count() const { return (write_ + kSize - read_) % kSize; }
    void clear() { read_ = write_ = 0; }

private:
    TapRecord taps_[kSize] = {};
    uint32_t read_ = 0;
    uint32_t write_ = 0;
};
