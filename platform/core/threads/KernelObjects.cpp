#include "threads/KernelObjects.h"

#include <mutex>

#include "HandleTable.h"

namespace platform {
namespace {

using SharedObject = std::shared_ptr<KernelObject>;

// The table's own lock covers one call; this one also covers copying the shared pointer out, so a
// handle closed on another thread cannot free the object under a lookup.
struct KernelTable {
    std::mutex mutex;
    HandleTable<SharedObject> handles{HandleKind::Kernel};
};

KernelTable& table() {
    static KernelTable instance;
    return instance;
}

} // namespace

HANDLE addKernelObject(std::shared_ptr<KernelObject> object) {
    if (!object)
        return nullptr;
    KernelTable& t = table();
    std::lock_guard lock(t.mutex);
    return toHandle<HANDLE>(t.handles.add(std::make_unique<SharedObject>(std::move(object))));
}

std::shared_ptr<KernelObject> findKernelObject(HANDLE handle) {
    KernelTable& t = table();
    std::lock_guard lock(t.mutex);
    SharedObject* object = t.handles.get(handle);
    return object ? *object : nullptr;
}

bool removeKernelObject(HANDLE handle) {
    std::unique_ptr<SharedObject> removed;
    {
        KernelTable& t = table();
        std::lock_guard lock(t.mutex);
        removed = t.handles.remove(handle);
    }
    // The object may be released here, outside the lock: a mutex closes its file.
    return removed != nullptr;
}

} // namespace platform
