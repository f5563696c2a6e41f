#pragma once
// Per-kind tables of platform objects behind opaque handles.
//
// A handle value is  kind << 48 | generation << 32 | (slot + 1) << 16 : never below 0x10000, low 16 bits
// always zero (so a window handle can never be mistaken for a command id), and a slot reused after
// a free gets a new generation, so a stale or foreign handle simply finds nothing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

static_assert(sizeof(uintptr_t) == 8, "the handle scheme needs 64-bit pointers");

enum class HandleKind : uint8_t {
    Window = 1,
    Dc,
    GdiObject,
    Key,
    Kernel,
    Module,
    Resource,
    WaveOut,
    ImageList,
    Menu,
    Cursor,
};

template <typename T> class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    uintptr_t add(std::unique_ptr<T> object) {
        std::lock_guard lock(mutex_);
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kMaxSlots)
                return 0;
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        s.generation = static_cast<uint16_t>(s.generation + 1);
        s.object = std::move(object);
        return encode(slot, s.generation);
    }

    // The object behind a handle, or null for null, stale and foreign handles.
    T* get(uintptr_t handle) const {
        std::lock_guard lock(mutex_);
        const Slot* s = find(handle);
        return s ? s->object.get() : nullptr;
    }

    template <typename H> T* get(H handle) const { return get(reinterpret_cast<uintptr_t>(handle)); }

    std::unique_ptr<T> remove(uintptr_t handle) {
        std::lock_guard lock(mutex_);
        Slot* s = const_cast<Slot*>(find(handle));
        if (!s)
            return nullptr;
        std::unique_ptr<T> object = std::move(s->object);
        free_.push_back(static_cast<uint32_t>(s - slots_.data()));
        return object;
    }

    template <typename H> std::unique_ptr<T> remove(H handle) {
        return remove(reinterpret_cast<uintptr_t>(handle));
    }

    size_t liveCount() const {
        std::lock_guard lock(mutex_);
        return slots_.size() - free_.size();
    }

    // Calls f(handle, object) for every live object, in slot order.
    template <typename F> void forEach(F&& f) const {
        std::vector<std::pair<uintptr_t, T*>> live;
        {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].object)
                    live.emplace_back(encode(static_cast<uint32_t>(i), slots_[i].generation),
                                      slots_[i].object.get());
        }
        for (auto& [handle, object] : live)
            f(handle, object);
    }

private:
    static constexpr size_t kMaxSlots = 0xFFFF;

    struct Slot {
        std::unique_ptr<T> object;
        uint16_t generation = 0;
    };

    uintptr_t encode(uint32_t slot, uint16_t generation) const {
        return (uintptr_t(kind_) << 48) | (uintptr_t(generation) << 32) | (uintptr_t(slot + 1) << 16);
    }

    const Slot* find(uintptr_t handle) const {
        if ((handle & 0xFFFF) != 0 || (handle >> 48) != uintptr_t(kind_))
            return nullptr;
        uint32_t slot = static_cast<uint32_t>((handle >> 16) & 0xFFFF);
        uint16_t generation = static_cast<uint16_t>(handle >> 32);
        if (slot == 0 || slot > slots_.size())
            return nullptr;
        const Slot& s = slots_[slot - 1];
        if (!s.object || s.generation != generation)
            return nullptr;
        return &s;
    }

    HandleKind kind_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

template <typename H> inline H toHandle(uintptr_t value) {
    return reinterpret_cast<H>(value);
}

} // namespace platform
